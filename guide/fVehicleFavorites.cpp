/*
 * Shows the user's favorite vehicles as children of one root node, with a panel of links below for
 * displaying, renaming, restoring, deleting and clearing them. The favorites list in the vehicle
 * history holds the data, and each child node carries only a pointer into it, so nodes and list
 * must change together. A click runs through a link label to an action and then to its Execute
 * method, which works on the selected node. New names, typed or restored, all pass through
 * RenameFavorite. FSettingText is raised while code changes nodes, so that only the user's edits
 * count as renames.
 */
#include "fVehicleFavorites.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/LookAndFeel.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/ShellServices.h"
#include "guide/core/hvVehicleFavorites.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr int kRootImage = 39;
constexpr int kFavoriteImage = 35;
// Item data role under which a child node keeps the pointer to its favorite. The root node has
// none.
constexpr int kFavoriteRole = Qt::UserRole + 10;

// A link label runs its action when clicked (while the action is enabled).
class TActionLink : public QLabel {
public:
    // The action is borrowed and must outlive the label's use of it. The label copies the enabled
    // state once here and then follows the action's changed signal, so UpdateActions greys a link
    // just by disabling its action.
    TActionLink(QAction* action, const QString& caption, QWidget* parent) : QLabel(caption, parent), action_(action) {
        setCursor(Qt::PointingHandCursor);
        setEnabled(action->isEnabled());
        QObject::connect(action, &QAction::changed, this, [this] { setEnabled(action_->isEnabled()); });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        // Testing the release position lets the user cancel by dragging off the label before
        // letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && action_->isEnabled())
            action_->trigger();
    }

private:
    QAction* action_;
};

} // namespace

// The order matters: the panel needs its layout before AddLinkRow adds to it, a link needs its
// action, and the closing ApplyLookAndFeel and UpdateActions need both panel and actions.
TVehicleFavoritesFrame::TVehicleFavoritesFrame(QWidget* owner) : TCategoriesBaseFrame(owner) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("VehicleFavoritesFrame");
    Initialize();
    SetFavoritesVisible(false);
    HelpPanel()->hide();

    ActionPanel_ = new QWidget(this);
    ActionPanel_->setObjectName("ActionPanel");
    // The height is fixed, so a further row has to fit within these 144 pixels.
    ActionPanel_->setFixedHeight(144);
    ActionPanel_->setAutoFillBackground(true);
    auto* rows = new QVBoxLayout(ActionPanel_);
    rows->setContentsMargins(0, 0, 0, 6);
    rows->setSpacing(4);
    rows->addWidget(new THeaderPanel("ManageHeaderPanel", "Manage Favorites", ActionPanel_));
    DisplayAction_ = NewAction("DisplayAction", "Display Vehicle", "Display Vehicle", 42,
                               &TVehicleFavoritesFrame::DisplayActionExecute);
    RenameAction_ = NewAction("RenameAction", "Rename Entry", "Rename Vehicle Favorite", 63,
                              &TVehicleFavoritesFrame::RenameActionExecute);
    RestoreAction_ = NewAction("RestoreAction", "Restore Description", "Restore Favorite Description", 64,
                               &TVehicleFavoritesFrame::RestoreActionExecute);
    DeleteAction_ =
        NewAction("DeleteAction", "Delete Entry", "Delete Favorite", 8, &TVehicleFavoritesFrame::DeleteActionExecute);
    ClearAction_ =
        NewAction("ClearAction", "Clear Favorites", "Clear Favorites", 65, &TVehicleFavoritesFrame::ClearActionExecute);
    AddLinkRow(DisplayAction_, "       Display Vehicle", 42);
    AddLinkRow(RenameAction_, "       Rename Entry", 62);
    AddLinkRow(RestoreAction_, "       Restore Description", 63);
    AddLinkRow(DeleteAction_, "       Delete Entry", 8);
    AddLinkRow(ClearAction_, "       Clear Favorites", 64);
    rows->addStretch(1);
    FrameLayout()->addWidget(ActionPanel_);

    TNavigatorTree* tree = CategoryTree();
    // With the edit key as the sole trigger, a double click does not open the name editor and is
    // free to display the vehicle.
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    tree->OnDoubleClick = [this](QMouseEvent*) { TreeDblClick(); };
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
        if (!FSettingText)
            NodeEdited(node, node->text(0));
    });
    // In Qt the current item and the selection can change separately, so both signals refresh the
    // actions.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    ApplyLookAndFeel();
    UpdateActions();
}

TVehicleFavoritesFrame::~TVehicleFavoritesFrame() { Finalize(); }

// The frame owns the action as its parent. Without shell services the action simply has no icon.
QAction* TVehicleFavoritesFrame::NewAction(const char* name, const char* caption, const char* hint, int image,
                                           void (TVehicleFavoritesFrame::*execute)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromUtf8(name));
    action->setToolTip(QString::fromUtf8(hint));
    if (ShellServices())
        action->setIcon(ShellImageIcon(image));
    connect(action, &QAction::triggered, this, [this, execute] { (this->*execute)(); });
    return action;
}

void TVehicleFavoritesFrame::AddLinkRow(QAction* action, const char* caption, int rowImage) {
    auto* link = new TActionLink(action, QString::fromUtf8(caption), ActionPanel_);
    // The names derive from the action's: DisplayAction gives DisplayLabel here and DisplayImage
    // for the picture.
    link->setObjectName(action->objectName().replace("Action", "Label"));
    link->setContentsMargins(8, 0, 0, 0);
    // The image sits in the room the caption's leading spaces leave.
    auto* image = new QLabel(link);
    image->setObjectName(action->objectName().replace("Action", "Image"));
    if (ShellServices())
        image->setPixmap(ShellImages(16)->Image(rowImage));
    image->setGeometry(8, 0, 16, 16);
    ActionPanel_->layout()->addWidget(link);
}

void TVehicleFavoritesFrame::ApplyLookAndFeel() {
    TCategoriesBaseFrame::ApplyLookAndFeel();
    if (!ActionPanel_)
        return;
    const QColor link = RootLookAndFeel().LinkColor();
    // Direct children only, so the link captions are coloured while the image labels nested inside
    // them are left alone.
    for (QLabel* label : ActionPanel_->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, link);
        label->setPalette(colours);
    }
    QPalette colours = ActionPanel_->palette();
    // The panel fills its own background from the Window role, so giving that role the Base colour
    // matches it to list-like surfaces.
    colours.setColor(QPalette::Window, palette().color(QPalette::Base));
    ActionPanel_->setPalette(colours);
}

// ---------------------------------------------------------------------------
// Tree

void TVehicleFavoritesFrame::RebuildTree() {
    const TWaitScope wait;
    TNavigatorTree* tree = CategoryTree();
    {
        const TUpdatesOffScope update(tree);
        FSettingText = true;
        tree->clear();
        // The root goes in before the loop, because AddVehicleNode calls RebuildTree when it finds
        // no top-level item.
        tree->addTopLevelItem(NewCategoryNode("Favorites", kRootImage, kRootImage));
        FSettingText = false;
        if (ThvVehicleFavoriteList* favorites = AppVehicleHistory() ? AppVehicleHistory()->GetFavorites() : nullptr)
            for (int i = 0; i < favorites->Count(); ++i)
                AddVehicleNode(*favorites->GetItem(i));
        tree->expandAll();
        QTreeWidgetItem* root = tree->topLevelItem(0);
        // Each AddVehicleNode call makes its new node current. With three favorites the current
        // item moves three times, and this brings it back to the root, where no favorite is
        // selected.
        tree->setCurrentItem(root);
        root->setSelected(true);
        tree->scrollToItem(root);
    }
    UpdateActions();
}

// Appends a node for the favorite under the root and selects it. The node stores the address, not
// a copy, so the favorite has to stay alive as long as the node is used.
QTreeWidgetItem* TVehicleFavoritesFrame::AddVehicleNode(ThvVehicleFavorite& favorite) {
    TNavigatorTree* tree = CategoryTree();
    if (tree->topLevelItemCount() == 0)
        RebuildTree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    FSettingText = true;
    QTreeWidgetItem* node = NewCategoryNode(Q(favorite.Name()), kFavoriteImage, kFavoriteImage);
    node->setData(0, kFavoriteRole, QVariant::fromValue(static_cast<void*>(&favorite)));
    // Tree items are not editable by default; without this flag neither the edit key nor
    // RenameActionExecute could open an editor.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    root->addChild(node);
    FSettingText = false;
    root->setExpanded(true);
    tree->setCurrentItem(node);
    node->setSelected(true);
    UpdateActions();
    return node;
}

ThvVehicleFavorite* TVehicleFavoritesFrame::SelectedFavorite() const {
    QTreeWidgetItem* node = SelectedCategoryNode();
    // A node without a parent is the root, which stands for no favorite.
    if (!node || !node->parent())
        return nullptr;
    return static_cast<ThvVehicleFavorite*>(node->data(0, kFavoriteRole).value<void*>());
}

bool TVehicleFavoritesFrame::CanEditNode() const { return SelectedFavorite() != nullptr; }

// Applies a new name to the favorite behind the node and returns false if there is no favorite or
// another one already has that name. The history is told only when the name really changes.
bool TVehicleFavoritesFrame::RenameFavorite(QTreeWidgetItem* node, const std::string& name) {
    auto* favorite = static_cast<ThvVehicleFavorite*>(node->data(0, kFavoriteRole).value<void*>());
    if (!favorite)
        return false;
    ThvVehicleFavoriteList* favorites = AppVehicleHistory() ? AppVehicleHistory()->GetFavorites() : nullptr;
    const std::int32_t same = favorites ? favorites->IndexOfName(name) : -1;
    // A match with the favorite itself is allowed. If entry 0 is renamed to the name of entry 2,
    // same is 2, the items differ and the rename is refused; if it keeps its own name, same is 0
    // and nothing is stored.
    const bool refused = same >= 0 && favorites->GetItem(same) != favorite;
    if (refused)
        MessageDlg(Format(kDuplicateFavoriteNameText, name.c_str()), TMsgDlgType::mtWarning, tcbOk, this);
    else if (favorite->Name() != name) {
        favorite->SetName(name);
        if (TVehicleHistory* history = AppVehicleHistory())
            history->FavoritesChanged();
    }
    // The text is rewritten from the favorite in every case, which puts the old name back after a
    // refusal. The flag stops the resulting itemChanged from calling this method again.
    FSettingText = true;
    node->setText(0, CellText(Q(favorite->Name())));
    FSettingText = false;
    return !refused;
}

void TVehicleFavoritesFrame::NodeEdited(QTreeWidgetItem* node, const QString& text) {
    if (node && node->parent())
        RenameFavorite(node, S(text));
}

void TVehicleFavoritesFrame::TreeDblClick() {
    // Refreshing first means the enabled test reflects the node just clicked; on the root the
    // action is disabled and nothing happens.
    UpdateActions();
    if (DisplayAction_->isEnabled())
        DisplayActionExecute();
}

// Four actions depend on a selected favorite, while Clear depends on the list having entries,
// whatever is selected. Call this after any change to the list, since list changes alone send no
// tree signal.
void TVehicleFavoritesFrame::UpdateActions() {
    const bool favoriteSelected = SelectedFavorite() != nullptr;
    for (QAction* action : {DisplayAction_, RenameAction_, RestoreAction_, DeleteAction_})
        if (action)
            action->setEnabled(favoriteSelected);
    if (ClearAction_) {
        ThvVehicleFavoriteList* favorites = AppVehicleHistory() ? AppVehicleHistory()->GetFavorites() : nullptr;
        ClearAction_->setEnabled(favorites && favorites->Count() > 0);
    }
}

// ---------------------------------------------------------------------------
// Commands

void TVehicleFavoritesFrame::DisplayActionExecute() {
    if (ThvVehicleFavorite* favorite = SelectedFavorite(); favorite && ApplicationData)
        ApplicationData->SelectVehicle(favorite->VehicleId());
}

void TVehicleFavoritesFrame::RenameActionExecute() {
    // Only opens the editor. The new name arrives later through itemChanged and NodeEdited.
    if (SelectedFavorite())
        CategoryTree()->editItem(SelectedCategoryNode(), 0);
}

void TVehicleFavoritesFrame::RestoreActionExecute() {
    ThvVehicleFavorite* favorite = SelectedFavorite();
    if (!favorite || !ApplicationData)
        return;
    std::string description;
    ApplicationData->GetVehicleDescription(favorite->VehicleId(), description);
    // A vehicle that cannot be loaded leaves the name the user gave.
    if (!description.empty())
        RenameFavorite(SelectedCategoryNode(), description);
}

void TVehicleFavoritesFrame::DeleteActionExecute() {
    ThvVehicleFavorite* favorite = SelectedFavorite();
    if (!favorite || !ApplicationData)
        return;
    if (MessageDlg("Are you sure you would like to delete the selected vehicle favorite?", TMsgDlgType::mtConfirmation,
                   tcbYes | tcbNo, this) != mrYes)
        return;
    // The favorite's pointer was read before this, as it is stored in the node. Removing the node
    // first means no node still refers to the favorite when the list drops it.
    delete SelectedCategoryNode();
    ApplicationData->VehicleHistory().GetFavorites()->Remove(favorite);
    ApplicationData->VehicleHistory().FavoritesChanged();
    // Signals from deleting the node can arrive while the list still counts the favorite. When the
    // last one goes, the count falls from 1 to 0 only in Remove, so this call is what disables
    // Clear.
    UpdateActions();
}

void TVehicleFavoritesFrame::ClearActionExecute() {
    if (!ApplicationData)
        return;
    if (MessageDlg("Are you sure you want to clear your vehicle favorites?", TMsgDlgType::mtConfirmation,
                   tcbYes | tcbNo, this) != mrYes)
        return;
    ApplicationData->VehicleHistory().GetFavorites()->Clear();
    ApplicationData->VehicleHistory().FavoritesChanged();
    // The tree is filled from the list, so it is rebuilt after the clearing and ends up with just
    // the root.
    RebuildTree();
}

} // namespace torvane
