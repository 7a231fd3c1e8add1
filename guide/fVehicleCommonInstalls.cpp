// The common-installs section of the vehicle navigator: the tree of common
// installs above the category tree (the vehicle actions, the categories of
// the content data module's common-install table and four shortcuts to the
// sections), and the bottom panel that holds the category tree and
// collapses to its header. The tables are read from their cache or fetched
// on a thread of their own; the tree lists them once they are there.
#include <QAction>
#include <QColor>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "content/core/dmDataAbstract.h"
#include "guide/GuideNodeKinds.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/fInfo.h"
#include "guide/fVehicleCategories.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Fields of the common-install tables, in schema order.
constexpr int kCategoryIdField = 0;
constexpr int kParentCategoryIdField = 1;
constexpr int kCaptionField = 2;
// The attribute table counts its columns from 0 again. Its field 0 is compared with the CategoryId
// read from field 0 of the category table; field 1 leads to the attribute's value.
constexpr int kAttributeCategoryIdField = 0;
constexpr int kAttributeIdField = 1;

// A category node keeps its row's CategoryId beside the row position.
constexpr int kCommonInstallIdRole = Qt::UserRole + 3;

// Height the panel opens to when no expanded height is known: nothing larger than the header was
// saved, or the splitter was dragged down to the header.
constexpr int kBottomPanelDefaultRestoreHeight = 128;

TImageList* Images16() { return ShellImages(16); }

// Gives a default bookmark for a null node and for nodes whose data is something else, such as the
// action nodes, so callers can hand the result straight to BookmarkValid.
TDABookmark BookmarkOf(QTreeWidgetItem* node) {
    const QVariant data = node ? node->data(0, kCategoryNodeDataRole) : QVariant();
    return data.canConvert<TDABookmark>() ? data.value<TDABookmark>() : TDABookmark();
}

} // namespace

// Creates the widgets of the section once, all hidden; ShowCommonInstalls reveals them when a
// vehicle is current. HeaderPanel_ must exist by now, because its image and signals are set up
// here. The bottom panel's layout stays empty in this method.
void TVehicleCategoriesFrame::BuildCommonInstallsSection() {
    InstallsHeaderPanel_ = new THeaderPanel("InstallsHeaderPanel", "Common Installs", this);
    InstallsHeaderPanel_->hide();
    CommonInstallsTree_ = new TNavigatorTree("CommonInstallsTree", this);
    CommonInstallsTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // It gives way to the bottom panel when the group is short.
    CommonInstallsTree_->setMinimumHeight(1);
    CommonInstallsTree_->hide();
    if (QWidget* window = MainWindowWidget())
        CommonInstallsTree_->setFont(window->font());
    Splitter_ = new TSplitterBar("Splitter", this);
    Splitter_->SetMinimumSize(19);
    Splitter_->hide();
    BottomPanel_ = new QWidget(this);
    BottomPanel_->setObjectName("BottomPanel");
    BottomPanel_->setAutoFillBackground(true);
    auto* bottom = new QVBoxLayout(BottomPanel_);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    BottomPanel_->setFixedHeight(180);
    BottomPanel_->hide();
    Splitter_->SetControl(BottomPanel_);
    connect(Splitter_, &TSplitterBar::Moved, this, [this] { SplitterMoved(); });

    HeaderPanel_->SetImage(Images16(), 131);
    connect(HeaderPanel_, &THeaderPanel::Clicked, this, [this] { HeaderPanelClick(); });
    // Wraps a header effect so that it runs only while the bottom panel is shown: without the
    // panel the header does not act as a button. MouseLeave is left unwrapped on purpose of its
    // effect: pressed and hot states are cleared even if the panel was hidden under the mouse.
    auto whileShown = [this](auto change) {
        return [this, change] {
            if (!BottomPanel_->isHidden())
                change();
        };
    };
    connect(HeaderPanel_, &THeaderPanel::MouseDown, this, whileShown([this] { HeaderPanel_->SetPressed(true); }));
    connect(HeaderPanel_, &THeaderPanel::MouseUp, this, whileShown([this] { HeaderPanel_->SetPressed(false); }));
    connect(HeaderPanel_, &THeaderPanel::MouseEnter, this, whileShown([this] { HeaderPanel_->SetHot(true); }));
    connect(HeaderPanel_, &THeaderPanel::MouseLeave, this, [this] {
        HeaderPanel_->SetPressed(false);
        HeaderPanel_->SetHot(false);
    });

    // Takes the address of the section's member, not its value. The node pointers are null at this
    // point and change with rebuilds, so the lambda must read the pointer when the action is
    // triggered.
    auto makeAction = [this](const char* name, const char* caption, int image, QTreeWidgetItem** section) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setProperty("IconIndex", image);
        // Without shell services the action has no icon, but its IconIndex property is set either
        // way.
        if (ShellServices())
            action->setIcon(ShellImageIcon(image));
        connect(action, &QAction::triggered, this, [this, section] { ShowSection(*section); });
        return action;
    };
    DocumentsAction_ = makeAction("DocumentsAction", "Documents", 39, &DocumentsNode);
    ProductsAction_ = makeAction("ProductsAction", "Products", 45, &ProductsNode);
    CommunityAction_ = makeAction("CommunityAction", "Community", 48, &CommunityNode);
    InstallsAction_ = makeAction("InstallsAction", "Custom Installs", 40, &InstallsNode);

    CommonInstallsTree_->OnKeyUp = [this](int key) { CommonInstallsTreeKeyUp(key); };
    CommonInstallsTree_->OnMouseUp = [this](QMouseEvent* event) { CommonInstallsTreeMouseUp(event); };
    CommonInstallsTree_->OnDoubleClick = [this](QMouseEvent* event) { CommonInstallsTreeDblClick(event); };
    CommonInstallsTree_->OnDragOver = [this](QObject* source) { return DragComesFrom(source, FavoritesTree_); };
    // Dropping a favourite on this tree takes it out of the favourites; drags from other sources
    // are ignored.
    CommonInstallsTree_->OnDragDrop = [this](QObject* source) {
        if (DragComesFrom(source, FavoritesTree_))
            RemoveSelectedFavorite();
    };
}

// Keeps plain pointers without owning the tables or rebuilding anything. RebuildCommonInstallsTree
// replaces both with the content data module's tables as long as the category table is null, so an
// attribute table given alone does not last.
void TVehicleCategoriesFrame::SetCommonInstallTables(TDAMemDataTable* categories, TDAMemDataTable* attributes) {
    FCategoryTable = categories;
    FAttributeTable = attributes;
}

// ---------------------------------------------------------------------------
// Layout

int TVehicleCategoriesFrame::HeaderHeight() const { return HeaderPanel_->height(); }

// A vehicle id of 0 or more means that a vehicle is selected, a negative one that none is. Both
// branches may be run repeatedly, as they check FCommonInstallsShown before rearranging the
// panels.
void TVehicleCategoriesFrame::UpdateLayout() {
    if (ApplicationData && ApplicationData->CurrentVehicleId() >= 0)
        ShowCommonInstalls();
    else
        HideCommonInstalls();
}

void TVehicleCategoriesFrame::ShowCommonInstalls() {
    // Once shown, later activations keep the height the user gave it.
    if (FCommonInstallsShown)
        return;
    // Set before the height is changed below: BottomPanelResize takes the image off the header
    // while this flag is false.
    FCommonInstallsShown = true;
    ArrangePanels();
    // Starts from the collapsed state. The panel is still hidden here, so BottomPanelResize leaves
    // the category tree's visibility alone; the second SetBottomPanelHeight, after everything is
    // shown, hides the tree again if the stored height is the collapsed one.
    SetBottomPanelHeight(HeaderHeight());
    FBottomPanelRestoreHeight = kBottomPanelDefaultRestoreHeight;
    HeaderPanel_->SetImage(Images16(), HeaderPanel_->ImageIndex() >= 0 ? HeaderPanel_->ImageIndex() : 131);
    for (QWidget* widget : {BottomPanel_, static_cast<QWidget*>(Splitter_), static_cast<QWidget*>(CommonInstallsTree_),
                            static_cast<QWidget*>(InstallsHeaderPanel_), static_cast<QWidget*>(HeaderPanel_),
                            static_cast<QWidget*>(CategoryTree_)})
        widget->show();
    // The vehicle actions now stand in the common installs tree, so their copies at the top of the
    // category tree go.
    RemoveVehicleActionNodes();
    const int stored = ApplicationData
                           ? ApplicationData->GetSettings()->ReadInteger("BottomPanelHeight", HeaderHeight())
                           : HeaderHeight();
    // Never lower than its header, which stays whole and clickable.
    SetBottomPanelHeight(std::max(stored, HeaderHeight()));
    // A panel saved in its collapsed state keeps the default restore height, so a click can still
    // open it. With a header of 24, a stored 24 starts collapsed and opens to 128, while a stored
    // 200 starts open at 200 and returns to 200.
    if (stored > HeaderHeight())
        FBottomPanelRestoreHeight = stored;
}

void TVehicleCategoriesFrame::HideCommonInstalls() {
    for (QWidget* widget : {BottomPanel_, static_cast<QWidget*>(Splitter_), static_cast<QWidget*>(CommonInstallsTree_),
                            static_cast<QWidget*>(InstallsHeaderPanel_)})
        widget->hide();
    HeaderPanel_->SetImage(nullptr, -1);
    // Only a section that was really shown has panels to put back. Clearing the flag also makes
    // the next ShowCommonInstalls read the height from the settings again.
    if (FCommonInstallsShown) {
        FCommonInstallsShown = false;
        ArrangePanels();
        // The tree may have been hidden by a collapsed bottom panel, which no longer governs it.
        CategoryTree_->show();
        HeaderPanel_->setVisible(FavoritesVisible());
    }
}

// Removes up to two leading action nodes from the category tree and leaves a tree with fewer than
// two top-level nodes untouched.
void TVehicleCategoriesFrame::RemoveVehicleActionNodes() {
    if (CategoryTree_->topLevelItemCount() < 2)
        return;
    // Index 0 is used both times because deleting the first node moves the next one up. The kind
    // is checked on each pass, so a section root that stands first is kept.
    for (int i = 0; i < 2; ++i)
        if (NodeKind(CategoryTree_->topLevelItem(0)) == kActionNode)
            delete CategoryTree_->topLevelItem(0);
}

// Changes the height and then runs BottomPanelResize itself, so that caption, image and tree
// visibility always match the new height. A negative height becomes 0.
void TVehicleCategoriesFrame::SetBottomPanelHeight(int height) {
    BottomPanel_->setFixedHeight(std::max(height, 0));
    BottomPanelResize();
}

void TVehicleCategoriesFrame::BottomPanelResize() {
    // Collapsed to its header, the panel shows no sliver of the tree below
    // it: the header keeps the whole height.
    const bool expanded = BottomPanel_->height() > HeaderHeight();
    // The two flags are equal exactly when the tree is in the wrong state: hidden while expanded,
    // or shown while collapsed. While the bottom panel is hidden the category tree is shown on its
    // own, so its visibility must not follow the panel's height.
    if (CategoryTree_->isHidden() == expanded && !BottomPanel_->isHidden())
        CategoryTree_->setVisible(expanded);
    if (expanded) {
        HeaderPanel_->SetCaption("All Folders");
        HeaderPanel_->SetImage(Images16(), 132);
    } else {
        HeaderPanel_->SetCaption("Click to display All Folders");
        HeaderPanel_->SetImage(Images16(), 131);
    }
    // Before a vehicle is selected the header does not toggle anything, so the image chosen above
    // is removed again.
    if (!FCommonInstallsShown)
        HeaderPanel_->SetImage(nullptr, -1);
}

void TVehicleCategoriesFrame::HeaderPanelClick() {
    if (BottomPanel_->isHidden())
        return;
    if (BottomPanel_->height() > HeaderHeight())
        CollapseBottomPanel();
    else
        ExpandBottomPanel();
}

// Expects an expanded panel, as HeaderPanelClick ensures. Called on a collapsed one, it would
// remember the header's height, and the next expansion would show nothing more than the header.
void TVehicleCategoriesFrame::CollapseBottomPanel() {
    FBottomPanelRestoreHeight = BottomPanel_->height();
    SetBottomPanelHeight(HeaderHeight());
}

// ShowSection also calls this on a panel that is already open. That causes no jump after a drag,
// because SplitterMoved keeps the restore height equal to the dragged height.
void TVehicleCategoriesFrame::ExpandBottomPanel() { SetBottomPanelHeight(FBottomPanelRestoreHeight); }

// Dragging the panel down to its header counts as collapsing it. The restore height then becomes
// 128 instead of the header's height, so that a later click opens the panel visibly.
void TVehicleCategoriesFrame::SplitterMoved() {
    FBottomPanelRestoreHeight =
        BottomPanel_->height() > HeaderHeight() ? BottomPanel_->height() : kBottomPanelDefaultRestoreHeight;
    BottomPanelResize();
}

// Saves the current height, not the restore height: a collapsed panel is stored with its header's
// height and comes back collapsed.
void TVehicleCategoriesFrame::SaveBottomPanelHeight() {
    if (ApplicationData && BottomPanel_)
        ApplicationData->GetSettings()->WriteInteger("BottomPanelHeight", BottomPanel_->height());
}

// ---------------------------------------------------------------------------
// The tree

void TVehicleCategoriesFrame::RebuildCommonInstallsTree() {
    const TWaitScope wait;
    const TUpdatesOffScope update(CommonInstallsTree_);
    // The vehicle actions are added only to an empty tree; they take the first two places, and
    // everything else in this section counts its position from there.
    if (CommonInstallsTree_->topLevelItemCount() == 0)
        AddRootActions(CommonInstallsTree_);
    // Two nodes or fewer means that only the vehicle actions are there. Once the shortcuts are
    // added the count is higher, so repeated calls do not add anything twice;
    // RefreshCommonInstalls updates the categories from then on.
    if (CommonInstallsTree_->topLevelItemCount() <= 2 && ApplicationData && ApplicationData->CurrentVehicleId() >= 0) {
        // With nothing selected, AddCommonInstallCategories makes the first category current. If
        // it adds none, the first action is selected at the end of this method.
        CommonInstallsTree_->clearSelection();
        AppContentStructures()->LoadStructure();
        // The content data module's tables, unless others were given.
        TDataAbstractData* content = ContentData();
        if (!FCategoryTable && content)
            SetCommonInstallTables(&content->CommonInstallCategoryTable, &content->CommonInstallAttributeTable);
        // Blank categories are not left out in this first listing; RefreshCommonInstalls applies
        // that setting. When the data is not there yet, the load adds the categories later, in
        // front of the shortcuts appended below.
        if (CommonInstallsReady())
            AddCommonInstallCategories(nullptr, false);
        else
            StartCommonInstallLoad();
        struct TShortcut {
            const char* Text;
            int Image;
            QAction* Action;
        };
        for (const TShortcut& shortcut :
             {TShortcut{"Documents", 39, DocumentsAction_}, TShortcut{"Products", 45, ProductsAction_},
              TShortcut{"Community", 48, CommunityAction_}, TShortcut{"Custom Installs", 40, InstallsAction_}}) {
            QTreeWidgetItem* node = NewCategoryNode(shortcut.Text, shortcut.Image, shortcut.Image);
            SetNodeObject(node, kActionNode, shortcut.Action);
            CommonInstallsTree_->addTopLevelItem(node);
        }
    }
    if (CommonInstallsTree_->topLevelItemCount() > 0 && CommonInstallsTree_->selectedItems().isEmpty())
        CommonInstallsTree_->setCurrentItem(CommonInstallsTree_->topLevelItem(0));
}

// Works in three passes: it copies the rows out of the table, decides which are listed, then
// builds the nodes. Every node is also appended to FCommonInstallNodes, parents before their
// children, so the front of that list is the first category in the tree. With a parent node, only
// the categories below it are added.
void TVehicleCategoriesFrame::AddCommonInstallCategories(QTreeWidgetItem* parent, bool suppressBlanks) {
    if (!FCategoryTable)
        return;
    TDAMemDataTable& table = *FCategoryTable;
    // The table's current row is shared with the information page: it is
    // put back whatever happens.
    const TDABookmark before = table.Active() ? table.GetBookmark() : TDABookmark();
    // A destructor does the restoring, so the row is also put back when reading a field or
    // building a node throws. The bookmark is checked first because it is a default one if the
    // table was not open on entry.
    struct TRestore {
        TDAMemDataTable& table;
        TDABookmark bookmark;
        ~TRestore() {
            if (table.Active() && table.BookmarkValid(bookmark))
                table.GotoBookmark(bookmark);
        }
    } restore{table, before};
    if (!table.Active())
        table.Open();

    struct TRow {
        std::int32_t Id = 0;
        std::int32_t ParentId = -1; // -1 for every root
        std::string Caption;
        TDABookmark Bookmark;
        bool Listed = true;
        bool OwnAttributes = false;
    };
    std::vector<TRow> rows;
    for (table.First(); !table.Eof() && !table.IsEmpty(); table.Next()) {
        TRow row;
        row.Id = table.GetInteger(kCategoryIdField);
        // Roots have no parent: null or -1, and 0 as the content server
        // writes it (generated ids start at 1, so no category is 0).
        row.ParentId = table.GetIsNull(kParentCategoryIdField) ? -1 : table.GetInteger(kParentCategoryIdField);
        if (row.ParentId == 0)
            row.ParentId = -1;
        row.Caption = table.GetString(kCaptionField);
        row.Bookmark = table.GetBookmark();
        // The attribute table is a detail: it holds the current row's.
        row.OwnAttributes = suppressBlanks && CommonInstallHasAttributes(row.Id);
        // Without suppression every row is listed. With it, a row is listed here only for values
        // of its own; pure grouping rows are decided after the loop, when all rows are known.
        row.Listed = !suppressBlanks || (row.OwnAttributes && CommonInstallHasValue(row.Id));
        rows.push_back(std::move(row));
    }
    // Row indexes grouped by parent id, with the roots under -1. A row whose parent is not in the
    // table is never reached from the roots and gets no node.
    std::unordered_map<std::int32_t, std::vector<size_t>> children;
    for (size_t i = 0; i < rows.size(); ++i)
        children[rows[i].ParentId].push_back(i);
    if (suppressBlanks) {
        // A category that only groups others has no attributes of its own:
        // it is listed when one below it has a value. One with attributes
        // goes by its own values alone.
        std::unordered_set<std::int32_t> visiting;
        // Suppose category 5 has no attributes and its child 7 has a value: 7 is listed, and so 5
        // is as well. If 5 had attributes that are all blank, it would stay unlisted and 7 would
        // not appear either, since nothing is added below an unlisted row. The visiting set lets
        // each id be worked out once, which ends the recursion when parents form a loop.
        std::function<bool(size_t)> listed = [&](size_t index) {
            TRow& row = rows[index];
            if (row.Listed || row.OwnAttributes || !visiting.insert(row.Id).second)
                return row.Listed;
            if (const auto below = children.find(row.Id); below != children.end())
                for (const size_t child : below->second)
                    if (listed(child))
                        row.Listed = true;
            return row.Listed;
        };
        for (size_t i = 0; i < rows.size(); ++i)
            listed(i);
    }

    // Categories in table order, each followed by its own; a category that
    // would stand below itself is cut off there.
    int placed = 0;
    // Holds the ids from the root down to the node being filled. If a second row numbered 3 names
    // 3 as its parent, it is skipped, because 3 is already on the path.
    std::unordered_set<std::int32_t> path;
    std::function<void(QTreeWidgetItem*, std::int32_t)> add = [&](QTreeWidgetItem* under, std::int32_t parentId) {
        const auto found = children.find(parentId);
        if (found == children.end())
            return;
        for (const size_t index : found->second) {
            const TRow& row = rows[index];
            if (!row.Listed || path.count(row.Id) > 0)
                continue;
            QTreeWidgetItem* node = NewCategoryNode(Q(row.Caption), kFolderImage, kFolderSelectedImage);
            node->setData(0, kCategoryNodeDataRole, QVariant::fromValue(row.Bookmark));
            node->setData(0, kNodeKindRole, kCommonInstallRowNode.Value);
            node->setData(0, kCommonInstallIdRole, row.Id);
            if (under)
                under->addChild(node);
            else
                CommonInstallsTree_->insertTopLevelItem(2 + placed++, node);
            // Applies to the first node only, and only if the caller cleared the selection
            // beforehand.
            if (CommonInstallsTree_->selectedItems().isEmpty())
                CommonInstallsTree_->setCurrentItem(node);
            FCommonInstallNodes.push_back(node);
            path.insert(row.Id);
            add(node, row.Id);
            path.erase(row.Id);
        }
    };
    // A category numbered -1 would hold the roots again.
    path.insert(-1);
    add(parent, parent ? CommonInstallCategoryId(parent) : -1);
}

// Must be called while the category's row is current, because the attribute table then holds that
// row's details. The id is compared as well, so a table that holds the rows of several categories
// gives the right answer too. Reading by row number leaves the attribute table's own position
// alone.
bool TVehicleCategoriesFrame::CommonInstallHasAttributes(std::int32_t categoryId) {
    if (!FAttributeTable)
        return false;
    TDAMemDataTable& attributes = *FAttributeTable;
    if (!attributes.Active())
        attributes.Open();
    for (int row = 0; row < attributes.RecordCount(); ++row)
        if (std::get<std::int32_t>(attributes.ValueAt(row, kAttributeCategoryIdField)) == categoryId)
            return true;
    return false;
}

// True as soon as one attribute of the category has a non-empty value in the attribute structure.
// Like CommonInstallHasAttributes it depends on the category's row being current. Without an
// attribute table or application data nothing counts as having a value.
bool TVehicleCategoriesFrame::CommonInstallHasValue(std::int32_t categoryId) {
    if (!FAttributeTable || !ApplicationData)
        return false;
    TDAMemDataTable& attributes = *FAttributeTable;
    if (!attributes.Active())
        attributes.Open();
    ThvAttributeCategoryList& structure = AppContentStructures()->GetAttributeStructure()->Categories();
    std::string value;
    for (int row = 0; row < attributes.RecordCount(); ++row) {
        if (std::get<std::int32_t>(attributes.ValueAt(row, kAttributeCategoryIdField)) != categoryId)
            continue;
        structure.GetAttributeValue(std::get<std::int32_t>(attributes.ValueAt(row, kAttributeIdField)), value);
        if (!value.empty())
            return true;
    }
    return false;
}

void TVehicleCategoriesFrame::ClearCommonInstallNodes() {
    // Only the roots are freed (their children go with them), and all of
    // them are found before the first is freed.
    std::vector<QTreeWidgetItem*> roots;
    for (QTreeWidgetItem* node : FCommonInstallNodes)
        if (!node->parent())
            roots.push_back(node);
    // Emptied before the nodes are freed, so that the list never holds a pointer to a deleted
    // node.
    FCommonInstallNodes.clear();
    for (QTreeWidgetItem* root : roots)
        delete root;
}

// Without a content data module there is nothing to wait for, so the answer is true and the tree
// is built from whatever tables it has. It is also what lets StartCommonInstallLoad use
// ContentData() unchecked: getting past its first test means that the module exists.
bool TVehicleCategoriesFrame::CommonInstallsReady() const {
    TDataAbstractData* content = ContentData();
    if (!content)
        return true;
    if (FCategoryTable && FCategoryTable != &content->CommonInstallCategoryTable)
        return true;
    return content->StructureLoaded();
}

// Does nothing while a load is running or when the categories can already be listed, so it may be
// called on every refresh. The load object is shared by the worker and the completion call and
// lives until both are done with it.
void TVehicleCategoriesFrame::StartCommonInstallLoad() {
    if (FCommonInstallLoading || CommonInstallsReady())
        return;
    std::shared_ptr<TCommonInstallLoad> load;
    try {
        // Begins on the calling thread; a failure here shows the error line and starts no thread.
        // Since FCommonInstallLoading is still false, the next refresh can try again.
        load = ContentData()->BeginCommonInstallLoad();
    } catch (const std::exception& error) {
        ShowCommonInstallStatus(QString("The common installs could not be loaded: %1").arg(Q(error.what())), true);
        return;
    }
    // Assigning to a std::thread that is still joinable ends the program, so an earlier thread is
    // joined first.
    if (FCommonInstallThread.joinable())
        FCommonInstallThread.join();
    FCommonInstallLoading = true;
    ShowCommonInstallStatus("Loading common installs...", false);
    // The worker only runs the load. Tables and widgets are handled in CommonInstallLoadDone,
    // which the queued call brings to the frame's own thread.
    FCommonInstallThread = std::thread([this, load] {
        TDataAbstractData::RunCommonInstallLoad(*load);
        // The frame waits for this thread before it goes: it is still there.
        QMetaObject::invokeMethod(
            this, [this, load] { CommonInstallLoadDone(load); }, Qt::QueuedConnection);
    });
}

void TVehicleCategoriesFrame::CommonInstallLoadDone(const std::shared_ptr<TCommonInstallLoad>& load) {
    // Posting this call was the worker's last step, so the join hardly waits.
    if (FCommonInstallThread.joinable())
        FCommonInstallThread.join();
    // Must be reset before the restart below, since StartCommonInstallLoad returns at once while
    // it is set.
    FCommonInstallLoading = false;
    TDataAbstractData* content = ContentData();
    if (!content)
        return;
    TCommonInstallLoadEnd end = TCommonInstallLoadEnd::Dropped;
    try {
        end = content->FinishCommonInstallLoad(*load);
    } catch (const std::exception& error) {
        // The default selection now stands: a later successful load does not move it unless
        // another rebuild marks a node as awaited again.
        FAwaitedDefaultNode = nullptr;
        ShowCommonInstallStatus(QString("The common installs could not be loaded: %1").arg(Q(error.what())), true);
        return;
    }
    // A dropped load whose tables are filled all the same needs no restart and is listed like a
    // finished one.
    if (end == TCommonInstallLoadEnd::SessionRenewed ||
        (end == TCommonInstallLoadEnd::Dropped && !CommonInstallsReady())) {
        // A renewed session, or a load begun since whose answer is not
        // here: the load starts (again).
        StartCommonInstallLoad();
        return;
    }
    // The status line goes before the categories come: they are inserted from position 2 on and
    // would push it down behind them.
    ShowCommonInstallStatus({}, false);
    if (!ApplicationData || ApplicationData->CurrentVehicleId() < 0)
        return;
    // Listed for the vehicle selected now, whichever it was when the load
    // began.
    const bool openFirst = FAwaitedDefaultNode && SelectedNode(CategoryTree_) == FAwaitedDefaultNode;
    FAwaitedDefaultNode = nullptr;
    RefreshCommonInstalls();
    // The first category is opened only if the default node is still selected, at least one
    // category was listed and the Vehicles group is active. A choice the user made during the load
    // is left alone.
    if (openFirst && !FCommonInstallNodes.empty() && VehiclesGroupActive()) {
        const TLockUpdateScope lock;
        CategoryTree_->clearSelection();
        CommonInstallsTree_->setCurrentItem(FCommonInstallNodes.front());
        OpenCommonInstallNode(FCommonInstallNodes.front());
    }
}

// Deleting the old line also takes it out of the tree, and deleting null does nothing, so there is
// at most one line however often this is called.
void TVehicleCategoriesFrame::ShowCommonInstallStatus(const QString& text, bool failed) {
    delete FCommonInstallStatusNode;
    FCommonInstallStatusNode = nullptr;
    if (text.isEmpty())
        return;
    FCommonInstallStatusNode = new QTreeWidgetItem({CellText(text)});
    // Enabled but not selectable, so the line cannot become the selected node that the open and
    // drag handlers work on.
    FCommonInstallStatusNode->setFlags(Qt::ItemIsEnabled);
    FCommonInstallStatusNode->setToolTip(0, LiteralToolTip(text));
    if (failed)
        FCommonInstallStatusNode->setForeground(0, QColor(0xB0, 0x20, 0x20));
    else
        FCommonInstallStatusNode->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    // Directly below the two vehicle actions, or at the end of a tree that has fewer nodes.
    const int position = std::min(2, CommonInstallsTree_->topLevelItemCount());
    CommonInstallsTree_->insertTopLevelItem(position, FCommonInstallStatusNode);
}

// Replaces the category nodes for the current vehicle and leaves actions and shortcuts in place.
// The selection is remembered by CategoryId or by action object, because the category nodes
// themselves are freed on the way.
void TVehicleCategoriesFrame::RefreshCommonInstalls() {
    if (!CommonInstallsReady()) {
        // Not there yet, or a failed load: tried (again) for this vehicle.
        StartCommonInstallLoad();
        return;
    }
    const TScrollKeeper scroll(CommonInstallsTree_);
    const TUpdatesOffScope update(CommonInstallsTree_);
    std::int32_t rememberedId = -1;
    const void* rememberedAction = nullptr;
    if (QTreeWidgetItem* selected = SelectedNode(CommonInstallsTree_)) {
        if (NodeKind(selected) == kCommonInstallRowNode)
            rememberedId = CommonInstallCategoryId(selected);
        else
            rememberedAction = NodeObject(selected);
    }
    // Cleared so that the first listed category becomes current as a fallback. It stays so when
    // the remembered category is no longer listed, for example because its values are blank for
    // this vehicle; otherwise the node found below replaces it.
    CommonInstallsTree_->clearSelection();
    ClearCommonInstallNodes();
    AddCommonInstallCategories(nullptr, ApplicationData && ApplicationData->GetSuppressBlankValues());
    QTreeWidgetItem* found = nullptr;
    if (rememberedId >= 0) {
        for (QTreeWidgetItem* node : FCommonInstallNodes)
            if (CommonInstallCategoryId(node) == rememberedId) {
                found = node;
                break;
            }
    } else if (rememberedAction) {
        found = FindCommonInstallNode(rememberedAction);
    }
    if (found)
        CommonInstallsTree_->setCurrentItem(found);
}

// Searches the top level only, where the vehicle actions and shortcuts stand. The caller passes no
// null action.
QTreeWidgetItem* TVehicleCategoriesFrame::FindCommonInstallNode(const void* action) {
    for (int i = 0; i < CommonInstallsTree_->topLevelItemCount(); ++i)
        if (NodeObject(CommonInstallsTree_->topLevelItem(i)) == action)
            return CommonInstallsTree_->topLevelItem(i);
    return nullptr;
}

// Reads the id stored on the node, so it works without moving the table and even when the node's
// row is gone.
std::int32_t TVehicleCategoriesFrame::CommonInstallCategoryId(QTreeWidgetItem* node) {
    if (NodeKind(node) != kCommonInstallRowNode)
        return -1;
    return node->data(0, kCommonInstallIdRole).toInt();
}

// The bookmark is checked on each call, since a node can outlive the row it was built from.
bool TVehicleCategoriesFrame::IsCommonInstallRow(QTreeWidgetItem* node) const {
    return NodeKind(node) == kCommonInstallRowNode && FCategoryTable && FCategoryTable->Active() &&
           FCategoryTable->BookmarkValid(BookmarkOf(node));
}

// Moves the row shared with the information page, so it belongs directly before the page is asked
// to show the selection.
bool TVehicleCategoriesFrame::GotoCommonInstallRow(QTreeWidgetItem* node) {
    if (!IsCommonInstallRow(node))
        return false;
    FCategoryTable->GotoBookmark(BookmarkOf(node));
    return true;
}

// ---------------------------------------------------------------------------
// Opening

void TVehicleCategoriesFrame::OpenCommonInstallsSelection(QTreeWidgetItem* node) {
    // The mouse and key handlers pass null to mean the selected node.
    if (!node)
        node = SelectedNode(CommonInstallsTree_);
    if (!node)
        return;
    const TLockUpdateScope lock;
    const TWaitScope wait;
    // Clears the two other trees so that the opened node is the only selection in the navigator.
    FavoritesTree_->clearSelection();
    CategoryTree_->clearSelection();
    OpenCommonInstallNode(node);
}

void TVehicleCategoriesFrame::OpenCommonInstallNode(QTreeWidgetItem* node) {
    if (!node || !VehiclesGroupActive())
        return;
    if (NodeKind(node) == kCommonInstallRowNode) {
        // The row must be current before ShowSelection runs, as the page shares the table's
        // current row.
        GotoCommonInstallRow(node);
        if (auto* page = qobject_cast<TInfoPage*>(OpenShellPage(std::string("TInfoPage"))))
            page->ShowSelection();
        // A common install is remembered by its CategoryId alone, so the list of opened items is
        // emptied.
        FOpenedItems.clear();
        FLastCommonInstallCategoryId = CommonInstallCategoryId(node);
        return;
    }
    // Vehicle actions and shortcuts end up here; a shortcut's action leads to ShowSection.
    RunNodeAction(node);
}

void TVehicleCategoriesFrame::CommonInstallsTreeKeyUp(int virtualKey) {
    if (OpensSelectionOnKeyUp(virtualKey))
        OpenCommonInstallsSelection(nullptr);
}

// Opens on release over a label. In a release event buttons() no longer contains the released
// button, so an ordinary left click passes, while releasing another button with the left one still
// held does not.
void TVehicleCategoriesFrame::CommonInstallsTreeMouseUp(QMouseEvent* event) {
    if (CommonInstallsTree_->ItemOnLabel(event->position().toPoint()) && SelectedNode(CommonInstallsTree_) &&
        !(event->buttons() & Qt::LeftButton))
        OpenCommonInstallsSelection(nullptr);
}

void TVehicleCategoriesFrame::CommonInstallsTreeDblClick(QMouseEvent* event) {
    if (QTreeWidgetItem* node = CommonInstallsTree_->ItemOnLabel(event->position().toPoint())) {
        // Opening works on the selection, so the node under the pointer is made current first.
        CommonInstallsTree_->setCurrentItem(node);
        OpenCommonInstallsSelection(nullptr);
    }
}

// Expands first, because the category tree is hidden in a collapsed panel and must be visible to
// scroll to the node and take the focus. Without a root node the panel still opens.
void TVehicleCategoriesFrame::ShowSection(QTreeWidgetItem* root) {
    ExpandBottomPanel();
    if (!root)
        return;
    CategoryTree_->setCurrentItem(root);
    CategoryTree_->scrollToItem(root);
    OpenNode(root);
    CategoryTree_->setFocus();
}

// ---------------------------------------------------------------------------
// Favourites from the common installs

bool TVehicleCategoriesFrame::NoFavoritesPanelDragOver(QObject* source) {
    if (TCategoriesBaseFrame::NoFavoritesPanelDragOver(source))
        return true;
    if (!DragComesFrom(source, CommonInstallsTree_))
        return false;
    QTreeWidgetItem* selected = SelectedNode(CommonInstallsTree_);
    // The dragged node is the tree's selected one. It is accepted only if it is not a favourite
    // yet and has a code.
    return selected && IsNewFavorite(selected) && !GetNodeCode(selected).empty();
}

void TVehicleCategoriesFrame::NoFavoritesPanelDragDrop(QObject* source) {
    TCategoriesBaseFrame::NoFavoritesPanelDragDrop(source);
    if (DragComesFrom(source, CommonInstallsTree_))
        AddSelectedAsFavorite(CommonInstallsTree_);
}

} // namespace torvane
