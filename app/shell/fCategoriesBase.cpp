/*
 * Runs a navigator frame that shows a tree of categories below a short list of the user's
 * favourite folders. Dragging a category onto the favourites adds an entry, dragging a favourite
 * back onto the categories removes it, and each such change is saved at once. A favourite holds
 * only a name and a code; to open one, the descendant finds the category node that matches it, and
 * that node is opened. Descendants supply the nodes, codes and actions through overridables that
 * do little or nothing here. Initialize must run after construction, as it loads the favourites.
 */
#include "fCategoriesBase.h"

#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/core/dmApplication.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/fMain.h"
#include "platform/SysUtils.h"
#include "utils/Tokenizer.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The role under which a favourites node keeps its favourite.
constexpr int kFavoriteRole = Qt::UserRole + 10;

// Null without a main window; the constructor then leaves the pictures out.
TImageList* Images16() { return MainForm ? MainForm->GetImages16() : nullptr; }

// A mouse release on the label of the tree's selected node that ends no
// drag: it opens that node.
bool ReleasedOnSelectedLabel(TNavigatorTree* tree, QMouseEvent* event) {
    // On a release, buttons() lists the buttons still held down. Letting go of another button
    // while the left one is pressed therefore does not open the node.
    return tree->ItemOnLabel(event->position().toPoint()) && tree->currentItem() && tree->currentItem()->isSelected() &&
           !(event->buttons() & Qt::LeftButton);
}

} // namespace

QIcon TCategoriesBaseFrame::NodeIcon(int imageIndex, int selectedIndex) {
    // A negative index stands for no picture. The result is then an empty icon, as it is without a
    // main window.
    if (!MainForm || imageIndex < 0)
        return QIcon();
    QIcon icon = MainForm->ImageIcon(imageIndex);
    // With indexes 3 and 4 the icon shows image 3 normally and image 4 on a selected row. With 3
    // and 3, or 3 and -1, no second picture is added and image 3 serves both states.
    if (selectedIndex >= 0 && selectedIndex != imageIndex)
        icon.addPixmap(MainForm->GetImages16()->Image(selectedIndex), QIcon::Selected);
    return icon;
}

TCategoriesBaseFrame::TCategoriesBaseFrame(QWidget* owner)
    : TNavigatorBaseFrame(owner), FFavorites(std::make_unique<ThvCategoryFavoriteList>()) {
    setObjectName("CategoriesBaseFrame");
    resize(310, 412);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);

    FavoritesHeaderPanel_ = new THeaderPanel("FavoritesHeaderPanel", "Favorite Folders", this);

    FavoritesPanel_ = new QWidget(this);
    FavoritesPanel_->setObjectName("FavoritesPanel");
    FavoritesPanel_->setFixedHeight(24);
    FavoritesPanel_->hide();
    PaddingPanel_ = new QWidget(FavoritesPanel_);
    PaddingPanel_->setObjectName("PaddingPanel");
    PaddingPanel_->setGeometry(0, 0, FavoritesPanel_->width(), 4);
    PaddingPanel_->setAutoFillBackground(true);
    FavoritesTree_ = new TNavigatorTree("FavoritesTree", FavoritesPanel_);
    // Placed by hand, not by a layout: FitFavoritesTree makes the tree larger than its panel,
    // which a layout would undo.
    FavoritesTree_->move(0, 4);
    FavoritesTree_->setRootIsDecorated(false);
    FavoritesTree_->setIndentation(4);

    NoFavoritesPanel_ = new QWidget(this);
    NoFavoritesPanel_->setObjectName("NoFavoritesPanel");
    NoFavoritesPanel_->setAutoFillBackground(true);
    NoFavLabel_ = new QLabel("Drag Your Favorite Folders Here", NoFavoritesPanel_);
    NoFavLabel_->setObjectName("NoFavLabel");
    // A narrow navigator wraps the hint rather than cutting it off.
    NoFavLabel_->setWordWrap(true);
    auto* noFavorites = new QHBoxLayout(NoFavoritesPanel_);
    noFavorites->setContentsMargins(22, 6, 4, 5);
    noFavorites->addWidget(NoFavLabel_);
    FavoritesImage_ = new QLabel(NoFavoritesPanel_);
    FavoritesImage_->setObjectName("FavoritesImage");
    FavoritesImage_->setGeometry(22, 4, 16, 16);
    FavoritesImage_->hide();

    HeaderPanel_ = new THeaderPanel("HeaderPanel", "All Folders", this);

    HelpPanel_ = new TFlowPanel("HelpPanel", this);
    // At least one line high; a long help text wraps and the panel grows.
    HelpPanel_->setMinimumHeight(29);
    HelpPanel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    HelpPanel_->setFrameShape(QFrame::NoFrame);
    HelpPanel_->SetCaption("Click the categories below to view the various areas available");

    CategoryTree_ = new TNavigatorTree("CategoryTree", this);

    // Loaded: the image lists and fonts of the main window.
    if (TImageList* images = Images16()) {
        FavoritesImage_->setPixmap(images->Image(59));
        HelpPanel_->SetImage(images, 59);
    }
    if (MainForm) {
        CategoryTree_->setFont(MainForm->font());
        FavoritesTree_->setFont(MainForm->font());
    }
    NoFavoritesPanel_->setMinimumHeight(26);

    // Either the favourites panel or the hint is on show, so both take drops, and so does the
    // label covering most of the hint. Their drag events all end up in eventFilter.
    for (QWidget* target :
         {static_cast<QWidget*>(FavoritesPanel_), NoFavoritesPanel_, static_cast<QWidget*>(NoFavLabel_)}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    FavoritesPanel_->installEventFilter(this);

    CategoryTree_->OnMouseUp = [this](QMouseEvent* event) { CategoryTreeMouseUp(event); };
    CategoryTree_->OnKeyUp = [this](int key) { CategoryTreeKeyUp(key); };
    CategoryTree_->OnDragOver = [this](QObject* source) { return CategoryTreeDragOver(source); };
    CategoryTree_->OnDragDrop = [this](QObject* source) { CategoryTreeDragDrop(source); };
    FavoritesTree_->OnMouseUp = [this](QMouseEvent* event) { FavoritesTreeMouseUp(event); };
    FavoritesTree_->OnKeyUp = [this](int key) { FavoritesTreeKeyUp(key); };
    // The same two handlers that serve the panels, so a folder can be dropped on the listed
    // favourites as well as on the strip around them.
    FavoritesTree_->OnDragOver = [this](QObject* source) { return NoFavoritesPanelDragOver(source); };
    FavoritesTree_->OnDragDrop = [this](QObject* source) { NoFavoritesPanelDragDrop(source); };
    // FNodeIndex holds bare node pointers. After a change of rows it could lead to a deleted node
    // or miss a new one, and a node may get its object only after it was inserted, so data changes
    // count too. The next search by pointer rebuilds the index.
    connect(CategoryTree_->model(), &QAbstractItemModel::rowsInserted, this, [this] { InvalidateNodeIndex(); });
    connect(CategoryTree_->model(), &QAbstractItemModel::rowsRemoved, this, [this] { InvalidateNodeIndex(); });
    connect(CategoryTree_->model(), &QAbstractItemModel::modelReset, this, [this] { InvalidateNodeIndex(); });
    connect(CategoryTree_->model(), &QAbstractItemModel::dataChanged, this, [this] { InvalidateNodeIndex(); });

    ArrangePanels();
}

TCategoriesBaseFrame::~TCategoriesBaseFrame() {
    // The trees outlive this part of the frame (QWidget deletes its children
    // later) and report their rows removed while they go: nothing may reach
    // this frame by then.
    CategoryTree_->model()->disconnect(this);
    Finalize();
}

// Kept apart from the constructor because a descendant's GetFavoritesKey cannot be reached while
// this base is being constructed. Calls after the first do nothing.
void TCategoriesBaseFrame::Initialize() {
    if (FInitialized)
        return;
    FInitialized = true;
    FFirstActivation = true;
    FFavorites->SetRootKey(HKEY_CURRENT_USER);
    // The key must be set before LoadFavorites reads from it. Each descendant's own
    // GetFavoritesKey keeps its favourites apart from those of other navigators.
    FFavorites->SetKey(std::string(kFavoriteCategoriesKey) + GetFavoritesKey() + "\\");
    // Must come before LoadFavorites, because UpdateFavoritesPanel returns at once while this is
    // false.
    FFavoritesVisible = true;
    LoadFavorites();
}

// Works once only, so a descendant may call it early and the destructor can still call it again.
void TCategoriesBaseFrame::Finalize() {
    if (FFinalized)
        return;
    FFinalized = true;
    SaveFavorites();
}

void TCategoriesBaseFrame::SaveFavorites() {
    // Written as the favourites change, so a program that is killed keeps
    // them.
    if (FInitialized && !GetFavoritesKey().empty())
        FFavorites->Save();
}

void TCategoriesBaseFrame::ArrangePanels() {
    // The order of this list is the order from top to bottom. The tree comes last with stretch 1
    // and takes the height that the panels leave over.
    for (QWidget* panel : {static_cast<QWidget*>(FavoritesHeaderPanel_), FavoritesPanel_, NoFavoritesPanel_,
                           static_cast<QWidget*>(HeaderPanel_), static_cast<QWidget*>(HelpPanel_)})
        FLayout->addWidget(panel);
    FLayout->addWidget(CategoryTree_, 1);
}

// ---------------------------------------------------------------------------
// Hooks and overridables

void TCategoriesBaseFrame::Activate() {
    // Initialize sets the flag, so only the first activation after it clears the favourites'
    // selection; later ones leave the user's choice alone.
    if (FFirstActivation) {
        FavoritesTree_->clearSelection();
        FFirstActivation = false;
    }
}

void TCategoriesBaseFrame::ApplyLookAndFeel() {
    TNavigatorBaseFrame::ApplyLookAndFeel();
    // Read after the inherited call, so that a palette changed there is picked up. Trees paint on
    // Base but plain panels on Window, so Window is given the Base colour to make the panels blend
    // with the trees.
    const QColor colour = palette().color(QPalette::Base);
    const QColor textColour = palette().color(QPalette::Text);
    for (QWidget* panel : {PaddingPanel_, NoFavoritesPanel_}) {
        QPalette colours = panel->palette();
        colours.setColor(QPalette::Window, colour);
        panel->setPalette(colours);
    }
    QPalette labelColours = NoFavLabel_->palette();
    labelColours.setColor(QPalette::WindowText, textColour);
    NoFavLabel_->setPalette(labelColours);
}

std::string TCategoriesBaseFrame::GetFavoritesKey() { return std::string(); }

int TCategoriesBaseFrame::GetFavoriteImageIndex(ThvCategoryFavorite* /*favorite*/) { return kFolderImage; }

int TCategoriesBaseFrame::GetFavoriteSelectedIndex(ThvCategoryFavorite* /*favorite*/) { return kFolderSelectedImage; }

// An empty code marks a node that cannot become a favourite; NoFavoritesPanelDragOver and
// AddSelectedAsFavorite both turn such a node away.
std::string TCategoriesBaseFrame::GetNodeCode(QTreeWidgetItem* /*node*/) { return std::string(); }

QTreeWidgetItem* TCategoriesBaseFrame::FindFavoriteNode(ThvCategoryFavorite* /*favorite*/) { return nullptr; }

void TCategoriesBaseFrame::OpenNode(QTreeWidgetItem* /*node*/) {}

void TCategoriesBaseFrame::RebuildTree() {}

// A null node means the selected favourite, which is how the mouse and key handlers call it.
void TCategoriesBaseFrame::OpenFavorite(QTreeWidgetItem* node) {
    if (!node)
        node = FavoritesTree_->currentItem() && FavoritesTree_->currentItem()->isSelected()
                   ? FavoritesTree_->currentItem()
                   : nullptr;
    if (!node)
        return;
    const TLockUpdateScope lock;
    const TWaitScope wait;
    // The favourite may name a folder that the tree does not hold. Nothing is opened then, and the
    // favourite stays in the list.
    QTreeWidgetItem* target = FindFavoriteNode(FavoriteOf(node));
    if (!target)
        return;
    // The target is made current and selected before OpenNode, so an override that asks for the
    // selected category gets this one.
    if (target->treeWidget()) {
        target->treeWidget()->setCurrentItem(target);
        target->setSelected(true);
    }
    OpenNode(target);
    // A tree that cannot take the focus just stays without it.
    FavoritesTree_->setFocus();
    // The highlight remains on the favourite that was clicked. OpenCategoryNode does the reverse
    // and clears the favourites' selection.
    CategoryTree_->clearSelection();
}

// Adds nodes without clearing the favourites tree first, so a second call would list every
// favourite twice. Initialize's guard prevents that.
void TCategoriesBaseFrame::LoadFavorites() {
    if (!GetFavoritesKey().empty())
        FFavorites->Load();
    for (int i = 0; i < FFavorites->Count(); ++i)
        AddFavoriteNode(FFavorites->Items(i));
    UpdateFavoritesPanel();
    FavoritesTree_->clearSelection();
    FitFavoritesTree();
}

// ---------------------------------------------------------------------------
// Favourites

ThvCategoryFavorite* TCategoriesBaseFrame::FavoriteOf(QTreeWidgetItem* node) {
    return node ? static_cast<ThvCategoryFavorite*>(node->data(0, kFavoriteRole).value<void*>()) : nullptr;
}

void TCategoriesBaseFrame::SetFavoritesVisible(bool value) {
    if (value == FFavoritesVisible)
        return;
    {
        const TLockUpdateScope lock;
        FFavoritesVisible = true; // UpdateFavoritesPanel works only while shown
        if (value) {
            HeaderPanel_->show();
            FavoritesHeaderPanel_->show();
            UpdateFavoritesPanel();
        } else {
            // The "All Folders" header goes too, since it only serves to separate the two lists;
            // the help panel and the category tree stay.
            for (QWidget* panel : {static_cast<QWidget*>(HeaderPanel_), FavoritesPanel_, NoFavoritesPanel_,
                                   static_cast<QWidget*>(FavoritesHeaderPanel_)})
                panel->hide();
        }
    }
    FFavoritesVisible = value;
}

void TCategoriesBaseFrame::UpdateFavoritesPanel() {
    if (!FFavoritesVisible)
        return;
    const int count = FFavorites->Count();
    if (count == 0) {
        FavoritesPanel_->hide();
        NoFavoritesPanel_->show();
    } else {
        const int fontHeight = QFontMetrics(FavoritesTree_->font()).height();
        // The panel grows with the list and does not scroll. With a font 16 pixels high and 3
        // favourites it becomes (16 + 3) * 3 + 8 = 65 pixels high.
        FavoritesPanel_->setFixedHeight((fontHeight + 3) * count + 8);
        NoFavoritesPanel_->hide();
        FavoritesPanel_->show();
    }
    FavoritesHeaderPanel_->show();
    FitFavoritesTree();
}

void TCategoriesBaseFrame::FitFavoritesTree() {
    PaddingPanel_->setGeometry(0, 0, FavoritesPanel_->width(), 4);
    // The panel clips its children, so the extra 50 pixels push the tree's right and bottom edges,
    // and any scroll bars there, out of sight. A panel of 300 by 65 gets a tree of 350 by 115. The
    // offset of 4 leaves room for the padding strip.
    FavoritesTree_->setGeometry(0, 4, FavoritesPanel_->width() + 50, FavoritesPanel_->height() + 50);
}

// Compares codes exactly and ignores names, so a renamed folder still counts as the same
// favourite.
bool TCategoriesBaseFrame::IsNewFavorite(QTreeWidgetItem* node) {
    const std::string code = GetNodeCode(node);
    for (int i = 0; i < FavoritesTree_->topLevelItemCount(); ++i)
        if (ThvCategoryFavorite* favorite = FavoriteOf(FavoritesTree_->topLevelItem(i)))
            if (favorite->Code == code)
                return false;
    return true;
}

QTreeWidgetItem* TCategoriesBaseFrame::AddFavoriteNode(ThvCategoryFavorite* favorite) {
    auto* node = new QTreeWidgetItem(FavoritesTree_);
    node->setText(0, CellText(Q(favorite->Name)));
    node->setIcon(0, NodeIcon(GetFavoriteImageIndex(favorite), GetFavoriteSelectedIndex(favorite)));
    // The node stores a bare pointer to the entry in FFavorites and does not own it. An entry must
    // therefore not be removed while its node stays in the tree.
    node->setData(0, kFavoriteRole, QVariant::fromValue(static_cast<void*>(favorite)));
    return node;
}

bool TCategoriesBaseFrame::DragComesFrom(QObject* source, QWidget* tree) {
    // Qt often names a tree's viewport as the source of a drag. The viewport is a child of the
    // tree, hence the test of the parent.
    return source && tree && (source == tree || source->parent() == tree);
}

// Judges the selected category, since the drag event tells only which widget it came from. The
// node must have a code that no favourite has yet.
bool TCategoriesBaseFrame::NoFavoritesPanelDragOver(QObject* source) {
    if (!DragComesFrom(source, CategoryTree_))
        return false;
    QTreeWidgetItem* selected = CategoryTree_->currentItem();
    if (!selected || !selected->isSelected())
        return false;
    return IsNewFavorite(selected) && !GetNodeCode(selected).empty();
}

void TCategoriesBaseFrame::NoFavoritesPanelDragDrop(QObject* source) {
    // Only the source is tested here, because AddSelectedAsFavorite checks the selection, the code
    // and the name itself.
    if (DragComesFrom(source, CategoryTree_))
        AddSelectedAsFavorite(CategoryTree_);
}

// Returns the new favourite's node, or null when nothing was added: no selected node, no code, or
// a name already in use. Only the last of these shows a message.
QTreeWidgetItem* TCategoriesBaseFrame::AddSelectedAsFavorite(TNavigatorTree* tree) {
    QTreeWidgetItem* selected = tree->currentItem();
    if (!selected || !selected->isSelected())
        return nullptr;
    const std::string code = GetNodeCode(selected);
    if (code.empty())
        return nullptr;
    const std::string name = S(selected->text(0));
    // The registry keeps one value of names that differ only in case.
    if (FFavorites->FindName(name)) {
        MessageDlg(Format("There is already a favorite folder named \"%s\".", name.c_str()), TMsgDlgType::mtWarning,
                   tcbOk, this);
        return nullptr;
    }
    const TLockUpdateScope lock;
    ThvCategoryFavorite* favorite = FFavorites->Add();
    // Name and code must be filled in before AddFavoriteNode, which reads them for the text and
    // the icon, and before the save.
    favorite->Name = name;
    favorite->Code = code;
    QTreeWidgetItem* node = AddFavoriteNode(favorite);
    SaveFavorites();
    UpdateFavoritesPanel();
    tree->clearSelection();
    FavoritesTree_->setCurrentItem(node);
    node->setSelected(true);
    return node;
}

bool TCategoriesBaseFrame::CategoryTreeDragOver(QObject* source) { return DragComesFrom(source, FavoritesTree_); }

void TCategoriesBaseFrame::CategoryTreeDragDrop(QObject* source) {
    if (DragComesFrom(source, FavoritesTree_))
        RemoveSelectedFavorite();
}

void TCategoriesBaseFrame::RemoveSelectedFavorite() {
    QTreeWidgetItem* node = FavoritesTree_->currentItem();
    if (!node || !node->isSelected())
        return;
    const TLockUpdateScope lock;
    // The entry is fetched before its node is deleted, as the pointer is kept only in the node.
    // The node goes first, so no row ever points to a removed entry.
    ThvCategoryFavorite* favorite = FavoriteOf(node);
    delete node;
    FFavorites->Remove(favorite);
    SaveFavorites();
    UpdateFavoritesPanel();
}

bool TCategoriesBaseFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A QDragEnterEvent is also a QDragMoveEvent, so one cast serves both cases. Returning
        // true keeps the event from the watched widget, which could otherwise change the answer.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (NoFavoritesPanelDragOver(drag->source()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The conditions are tested again at the drop, because NoFavoritesPanelDragDrop does not
        // check for a favourite with the same code.
        if (NoFavoritesPanelDragOver(drop->source())) {
            drop->acceptProposedAction();
            NoFavoritesPanelDragDrop(drop->source());
        }
        return true;
    }
    case QEvent::Resize:
        if (watched == FavoritesPanel_)
            FitFavoritesTree();
        break;
    default:
        break;
    }
    return TNavigatorBaseFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Nodes

void TCategoriesBaseFrame::BuildNodeIndex() {
    // The first node in tree order wins, as a walk would find it.
    FNodeIndex.clear();
    CategoryTree_->ForEachItem([this](QTreeWidgetItem* node) {
        if (const void* object = NodeObject(node); object && !FNodeIndex.contains(object))
            FNodeIndex.insert(object, node);
    });
    FNodeIndexValid = true;
}

QTreeWidgetItem* TCategoriesBaseFrame::FindNodeByData(const QVariant& data) {
    if (!data.isValid())
        return nullptr;
    // Pointers are looked up in the index, which is rebuilt here if it has been dropped. Data of
    // other types, such as numbers or strings, is compared node by node below.
    if (data.metaType() == QMetaType::fromType<void*>()) {
        if (!FNodeIndexValid)
            BuildNodeIndex();
        return FNodeIndex.value(data.value<void*>(), nullptr);
    }
    QTreeWidgetItem* found = nullptr;
    CategoryTree_->ForEachItem([&](QTreeWidgetItem* node) {
        // The walk cannot be stopped from inside, so the test of found keeps the first match and
        // skips the comparison for the remaining nodes.
        if (!found && node->data(0, kCategoryNodeDataRole) == data)
            found = node;
    });
    return found;
}

void TCategoriesBaseFrame::SelectNodeByData(const QVariant& data, bool open) {
    QTreeWidgetItem* node = FindNodeByData(data);
    // A node that is already selected is left alone and not opened again, even when open is true.
    if (!node || node->isSelected())
        return;
    CategoryTree_->setCurrentItem(node);
    node->setSelected(true);
    if (open)
        OpenNode(node);
}

// A null node means the selected category. The favourites' selection is cleared at the end, so the
// highlight shows where the open content came from.
void TCategoriesBaseFrame::OpenCategoryNode(QTreeWidgetItem* node) {
    if (!node)
        node = CategoryTree_->currentItem() && CategoryTree_->currentItem()->isSelected() ? CategoryTree_->currentItem()
                                                                                          : nullptr;
    if (!node)
        return;
    const TLockUpdateScope lock;
    const TWaitScope wait;
    OpenNode(node);
    CategoryTree_->setFocus();
    FavoritesTree_->clearSelection();
}

void TCategoriesBaseFrame::ActivateCategoryTree(const std::function<void()>& loadContent) {
    // The qualified name calls this class's version, so a descendant can call ActivateCategoryTree
    // from its own Activate without recursion.
    TCategoriesBaseFrame::Activate();
    // Content is loaded only while the tree is empty and application data exists. Later
    // activations keep the nodes and merely open the selected one again.
    if (CategoryTree_->topLevelItemCount() == 0 && ApplicationData) {
        loadContent();
        RebuildTree();
    }
    if (QTreeWidgetItem* selected = SelectedCategoryNode())
        OpenNode(selected);
}

// All old nodes are deleted, so pointers to them must not be used after this call. The first
// top-level node ends up selected but is not opened; ActivateCategoryTree does that.
void TCategoriesBaseFrame::RefillCategoryTree(const std::function<void()>& addNodes) {
    const TWaitScope wait;
    const TUpdatesOffScope update(CategoryTree_);
    CategoryTree_->clear();
    addNodes();
    CategoryTree_->expandAll();
    if (QTreeWidgetItem* first = CategoryTree_->topLevelItem(0)) {
        CategoryTree_->setCurrentItem(first);
        first->setSelected(true);
        CategoryTree_->scrollToItem(first);
    }
}

// The node belongs to no tree yet. The caller owns it until AddCategoryNodes hands it to a parent
// or to the tree.
QTreeWidgetItem* TCategoriesBaseFrame::NewCategoryNode(const QString& text, int imageIndex, int selectedIndex) {
    auto* node = new QTreeWidgetItem;
    node->setText(0, CellText(text));
    node->setIcon(0, NodeIcon(imageIndex, selectedIndex));
    return node;
}

// A null parent puts the nodes at the top level. Passing a whole list saves adding them one at a
// time.
void TCategoriesBaseFrame::AddCategoryNodes(QTreeWidgetItem* parent, const QList<QTreeWidgetItem*>& nodes) {
    if (parent)
        parent->addChildren(nodes);
    else
        CategoryTree_->addTopLevelItems(nodes);
}

QTreeWidgetItem* TCategoriesBaseFrame::FindCategoryNode(const std::function<bool(QTreeWidgetItem*)>& matches) const {
    QTreeWidgetItem* found = nullptr;
    CategoryTree_->ForEachItem([&](QTreeWidgetItem* node) {
        if (!found && matches(node))
            found = node;
    });
    return found;
}

QTreeWidgetItem* TCategoriesBaseFrame::SelectedCategoryNode() const {
    // A tree keeps its current item after clearSelection, so the current item counts only while it
    // is also selected. Once OpenFavorite has cleared the selection, this returns null.
    QTreeWidgetItem* node = CategoryTree_->currentItem();
    return node && node->isSelected() ? node : nullptr;
}

bool TCategoriesBaseFrame::FavoriteCodeId(const ThvCategoryFavorite* favorite, const char* kind, std::int32_t& id) {
    if (!favorite)
        return false;
    std::string codeKind, codeId;
    SplitCode(favorite->Code, codeKind, codeId);
    // The kind is compared without regard to case. For the code "Area;12" and the kind "area" the
    // text "12" goes to ParseNodeId, which decides whether it is a usable id; with another kind id
    // is left untouched.
    return SameTextAscii(codeKind, kind) && ParseNodeId(codeId, id);
}

// "Area;12" gives the kind "Area" and the id "12", while "Area" alone gives an empty id.
void TCategoriesBaseFrame::SplitCode(const std::string& code, std::string& kind, std::string& id) {
    TTokenizer tokens(code, ";");
    kind = tokens.NextToken();
    id = tokens.HasMoreTokens() ? tokens.NextToken() : std::string();
}

void TCategoriesBaseFrame::CategoryTreeMouseUp(QMouseEvent* event) {
    // Acts on the release, not the press, so that a press which begins a drag does not open the
    // folder first.
    if (ReleasedOnSelectedLabel(CategoryTree_, event))
        OpenCategoryNode(nullptr);
}

void TCategoriesBaseFrame::CategoryTreeKeyUp(int virtualKey) {
    if (OpensSelectionOnKeyUp(virtualKey))
        OpenCategoryNode(nullptr);
}

void TCategoriesBaseFrame::FavoritesTreeMouseUp(QMouseEvent* event) {
    if (ReleasedOnSelectedLabel(FavoritesTree_, event))
        OpenFavorite(nullptr);
}

void TCategoriesBaseFrame::FavoritesTreeKeyUp(int virtualKey) {
    // Null stands for the selected row, so the key opens the favourite that the arrow keys have
    // reached.
    if (OpensSelectionOnKeyUp(virtualKey))
        OpenFavorite(nullptr);
}

} // namespace torvane
