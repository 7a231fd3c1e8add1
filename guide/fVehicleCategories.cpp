/*
 * Builds the navigator's category tree for the current vehicle and keeps it in step with settings
 * and messages. RebuildTree adds the root nodes while they are missing, and RebuildVehicleBranches
 * refills them, carrying selection and collapsed state across. Nodes store pointers to application
 * data objects, and those pointers, not the nodes, identify a category after a refill. OpenNode
 * turns a selection into a triggered action or the info page. GetNodeCode and FindFavoriteNode
 * translate between nodes and favourite codes, while MessageReceived patches the install and topic
 * branches between refills.
 */
#include "fVehicleCategories.h"

#include <QAction>
#include <QScrollBar>
#include <QVBoxLayout>
#include <charconv>
#include <unordered_set>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "community/core/CommunityNodeKinds.h"
#include "community/core/ForumLabels.h"
#include "community/core/dmCommunity.h"
#include "community/core/hvCustomTopicList.h"
#include "content/core/ContentNodeKinds.h"
#include "guide/GuideNodeKinds.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvAttributeValues.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uInstallProjects.h"
#include "guide/fInfo.h"
#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

QAction* MainAction(const char* name) { return FindShellAction(name); }

// The first category of the list serves as the root: its pointer goes on the Vehicle Information
// node and its subcategories become that node's children. Null without a data module or with an
// empty list, so callers test it.
ThvAttributeCategory* AttributeRoot() {
    if (!ApplicationData)
        return nullptr;
    ThvAttributeCategoryList& categories = AppContentStructures()->GetAttributeStructure()->Categories();
    return categories.GetCount() > 0 ? categories.GetItem(0) : nullptr;
}

ThvDocumentCategory* DocumentRoot() {
    if (!ApplicationData)
        return nullptr;
    ThvDocumentCategoryList* categories = AppContentStructures()->GetDocumentCategories();
    return categories && categories->GetCount() > 0 ? categories->GetItem(0) : nullptr;
}

ThvProductCategory* ProductRoot() {
    if (!ApplicationData)
        return nullptr;
    ThvProductCategoryList* categories = AppContentStructures()->GetProductCategories();
    return categories && categories->GetCount() > 0 ? categories->GetItem(0) : nullptr;
}

// Selects the node without touching the rest of the selection or moving the
// current node away from a selected one.
void AddToSelection(QTreeWidgetItem* node) {
    node->setSelected(true);
    QTreeWidget* tree = node->treeWidget();
    // The current item moves only when there is none or it is not selected. NoUpdate leaves the
    // selection alone, where setCurrentItem would clear the other selected nodes in extended
    // selection mode.
    if (tree && (!tree->currentItem() || !tree->currentItem()->isSelected()))
        tree->selectionModel()->setCurrentIndex(tree->indexFromItem(node), QItemSelectionModel::NoUpdate);
}

} // namespace

// The common installs section is built before ArrangePanels, which places its widgets. The
// receiver gets its handler here but its dispatcher in Activate.
TVehicleCategoriesFrame::TVehicleCategoriesFrame(QWidget* owner)
    : TCategoriesBaseFrame(owner), FReceiver(std::make_unique<ThvMessageReceiver>()) {
    setObjectName("VehicleCategoriesFrame");
    resize(305, 486);
    HelpPanel_->setFixedHeight(42);
    BuildCommonInstallsSection();
    ArrangePanels();
    Initialize();
    FReceiver->OnMessage = [this](std::int32_t code, void* data, ThvMessageReceiver*) { MessageReceived(code, data); };
    SetFavoritesVisible(false);
    // Several attribute categories can be selected together; NormalizeSelection cuts the other
    // kinds of node back to a single one.
    CategoryTree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

TVehicleCategoriesFrame::~TVehicleCategoriesFrame() {
    // A load under way finishes first; its answer then goes nowhere.
    if (FCommonInstallThread.joinable())
        FCommonInstallThread.join();
    SaveBottomPanelHeight();
    // The handler captures this frame, so the receiver is dropped before Finalize runs.
    FReceiver.reset();
    Finalize();
}

// Empties both layouts and adds the panels again in the order for the current mode. With common
// installs shown, the category tree moves into the bottom panel under the splitter; without them
// it goes straight into the frame's layout.
void TVehicleCategoriesFrame::ArrangePanels() {
    QVBoxLayout* layout = FrameLayout();
    // Deleting a taken item frees only the layout's wrapper; the widget stays with its parent and
    // can be added again.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    // Without a bottom panel the base arrangement applies, because everything below needs that
    // panel's own layout.
    if (!BottomPanel_) {
        TCategoriesBaseFrame::ArrangePanels();
        return;
    }
    auto* bottom = static_cast<QVBoxLayout*>(BottomPanel_->layout());
    while (QLayoutItem* item = bottom->takeAt(0))
        delete item;
    for (QWidget* panel : {static_cast<QWidget*>(FavoritesHeaderPanel_), FavoritesPanel_, NoFavoritesPanel_})
        layout->addWidget(panel);
    if (FCommonInstallsShown) {
        layout->addWidget(InstallsHeaderPanel_);
        layout->addWidget(HelpPanel_);
        layout->addWidget(CommonInstallsTree_, 1);
        layout->addWidget(Splitter_);
        layout->addWidget(BottomPanel_);
        bottom->addWidget(HeaderPanel_);
        bottom->addWidget(CategoryTree_, 1);
    } else {
        layout->addWidget(HeaderPanel_);
        layout->addWidget(HelpPanel_);
        layout->addWidget(CategoryTree_, 1);
        // These panels only go to the end of the layout to keep a place in it; their visibility is
        // not changed here.
        for (QWidget* hidden : {static_cast<QWidget*>(InstallsHeaderPanel_), static_cast<QWidget*>(CommonInstallsTree_),
                                static_cast<QWidget*>(Splitter_), BottomPanel_})
            layout->addWidget(hidden);
    }
}

// ---------------------------------------------------------------------------
// Navigator hooks

void TVehicleCategoriesFrame::Activate() {
    TCategoriesBaseFrame::Activate();
    if (ApplicationData)
        FReceiver->AddDispatcher(ApplicationData->GetMessageDispatcher());
    UpdateLayout();
    RebuildTree();
    // RebuildTree has just made sure of a selection where it could, and that selection is opened.
    // The category tree comes before the common installs when both have one.
    if (QTreeWidgetItem* node = SelectedNode(CategoryTree_))
        OpenNode(node);
    else if (QTreeWidgetItem* common = SelectedNode(CommonInstallsTree_))
        OpenCommonInstallNode(common);
}

void TVehicleCategoriesFrame::ApplySettings() {
    TCategoriesBaseFrame::ApplySettings();
    // An empty tree has not been built yet and has nothing to refill; Activate builds it.
    if (CategoryTree_->topLevelItemCount() > 0)
        RebuildVehicleBranches();
}

void TVehicleCategoriesFrame::ApplyLookAndFeel() {
    TCategoriesBaseFrame::ApplyLookAndFeel();
    QPalette colours = Splitter_->palette();
    colours.setColor(QPalette::Window, palette().color(QPalette::Button));
    Splitter_->setPalette(colours);
}

// The current item can be unselected, for instance after clearSelection, so it counts only while
// selected. Otherwise the first selected node is taken, and null means that nothing is selected.
QTreeWidgetItem* TVehicleCategoriesFrame::SelectedNode(QTreeWidget* tree) {
    if (QTreeWidgetItem* current = tree->currentItem(); current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

bool TVehicleCategoriesFrame::VehiclesGroupActive() const { return ActiveShellGroup() == "VehiclesGroup"; }

bool TVehicleCategoriesFrame::InfoPageActive() const { return qobject_cast<TInfoPage*>(ActiveShellPage()) != nullptr; }

// ---------------------------------------------------------------------------
// Building the category tree

void TVehicleCategoriesFrame::AddRootActions(QTreeWidget* tree) {
    // The action pointer is stored as the node's object, which RunNodeAction triggers and
    // GetNodeCode compares. RebuildTree counts on exactly two top-level nodes coming from here.
    QTreeWidgetItem* select = NewCategoryNode("Select a Vehicle", 21, 21);
    SetNodeObject(select, kActionNode, MainAction("SelectVehicleAction"));
    QTreeWidgetItem* browse = NewCategoryNode("Browse All Vehicles", 22, 22);
    SetNodeObject(browse, kActionNode, MainAction("BrowseVehiclesAction"));
    tree->addTopLevelItems({select, browse});
}

void TVehicleCategoriesFrame::RebuildTree() {
    const TWaitScope wait;
    RebuildCommonInstallsTree();
    const TUpdatesOffScope update(CategoryTree_);
    if (CategoryTree_->topLevelItemCount() == 0)
        AddRootActions(CategoryTree_);
    // Two top-level nodes or fewer means that only the action nodes exist. Once the five vehicle
    // roots are added the count is seven, so later calls skip this block and the roots are not
    // made twice. A negative vehicle id counts as no vehicle.
    if (CategoryTree_->topLevelItemCount() <= 2 && ApplicationData && ApplicationData->CurrentVehicleId() >= 0) {
        UpdateLayout();
        CategoryTree_->clearSelection();
        AppContentStructures()->LoadStructure();
        VehicleInfoNode = NewCategoryNode("Vehicle Information", 36, 36);
        if (ThvAttributeCategory* root = AttributeRoot())
            SetNodeObject(VehicleInfoNode, kAttributeCategoryNode, root);
        // The node joins the tree before its categories are added, because AddAttributeCategories
        // looks for a default selection only under a parent that is already in a tree.
        CategoryTree_->addTopLevelItem(VehicleInfoNode);
        if (ThvAttributeCategory* root = AttributeRoot())
            AddAttributeCategories(VehicleInfoNode, root->Categories(), false);
        AddHorizontalCategories(VehicleInfoNode);
        // Reached without a selection when no category had groups or attributes of its own; the
        // root then stands in.
        if (!SelectedNode(CategoryTree_) && !SelectedNode(CommonInstallsTree_))
            CategoryTree_->setCurrentItem(VehicleInfoNode);
        // Documents, Products, Community and Custom Installs start without children here.
        // RebuildVehicleBranches fills them.
        DocumentsNode = NewCategoryNode("Documents", 39, 39);
        if (ThvDocumentCategory* root = DocumentRoot())
            SetNodeObject(DocumentsNode, kDocumentCategoryNode, root);
        ProductsNode = NewCategoryNode("Products", 45, 45);
        if (ThvProductCategory* root = ProductRoot())
            SetNodeObject(ProductsNode, kProductCategoryNode, root);
        CommunityNode = NewCategoryNode("Community", 48, 48);
        InstallsNode = NewCategoryNode("Custom Installs", 40, 40);
        CategoryTree_->addTopLevelItems({DocumentsNode, ProductsNode, CommunityNode, InstallsNode});
        DocumentsNode->setExpanded(false);
        ProductsNode->setExpanded(false);
        SetFavoritesVisible(true);
    }
    // Without a vehicle this selects the first action node, Select a Vehicle. Activate then opens
    // the selection, which triggers that action if the vehicles group is active.
    if (!SelectedNode(CategoryTree_) && CategoryTree_->topLevelItemCount() > 0 && !SelectedNode(CommonInstallsTree_))
        CategoryTree_->setCurrentItem(CategoryTree_->topLevelItem(0));
}

void TVehicleCategoriesFrame::AddAttributeCategories(QTreeWidgetItem* parent, ThvAttributeCategoryList& categories,
                                                     bool suppressBlanks) {
    const bool attached = parent->treeWidget() != nullptr;
    const QList<QTreeWidgetItem*> children = AddCategoryBranch(
        parent, categories, kAttributeCategoryNode, [this, suppressBlanks](const ThvAttributeCategory& category) {
            // Category 254 is left out whether or not blanks are suppressed. The value check runs
            // only when suppression is on, since it may walk the whole subtree.
            return category.CategoryId() != 254 && !(suppressBlanks && !CategoryHasValue(category));
        });
    if (!attached)
        return;
    // The first category with content, depth first, becomes the selection
    // when nothing is selected.
    if (!ApplicationData || ApplicationData->CurrentVehicleId() < 0 || SelectedNode(CategoryTree_) ||
        SelectedNode(CommonInstallsTree_))
        return;
    QTreeWidgetItem* candidate = nullptr;
    // The stack takes children in reverse so that the first one is popped first. With A holding A1
    // and A2, followed by B, the nodes are visited as A, A1, A2, B.
    std::vector<QTreeWidgetItem*> stack(children.rbegin(), children.rend());
    while (!stack.empty() && !candidate) {
        QTreeWidgetItem* node = stack.back();
        stack.pop_back();
        auto* category = NodeObjectAs<ThvAttributeCategory>(node, kAttributeCategoryNode);
        if (category && (category->HasGroups() || category->HasAttributes()))
            candidate = node;
        for (int i = node->childCount() - 1; i >= 0; --i)
            stack.push_back(node->child(i));
    }
    if (candidate)
        CategoryTree_->setCurrentItem(candidate);
}

// A category is itself an attribute container, so its own attributes and groups are checked first,
// then its subcategories. One value anywhere below keeps the whole chain of parents in the tree.
bool TVehicleCategoriesFrame::CategoryHasValue(const ThvAttributeCategory& category) {
    if (GroupHasValue(category))
        return true;
    for (int i = 0; i < category.Categories().GetCount(); ++i)
        if (CategoryHasValue(*category.Categories().GetItem(i)))
            return true;
    return false;
}

// An attribute counts by its display text, not by its mere presence: a group whose attributes all
// give empty text has no value unless a nested group has one.
bool TVehicleCategoriesFrame::GroupHasValue(const TAttributeContainer& group) {
    std::string text;
    for (int i = 0; i < group.Attributes().GetCount(); ++i) {
        GetAttributeDisplayText(*AppContentStructures()->GetAttributeStructure(), *group.Attributes().GetItem(i), text);
        if (!text.empty())
            return true;
    }
    for (int i = 0; i < group.Groups().GetCount(); ++i)
        if (GroupHasValue(*group.Groups().GetItem(i)))
            return true;
    return false;
}

void TVehicleCategoriesFrame::AddDocumentCategories(QTreeWidgetItem* parent, ThvDocumentCategoryList& categories,
                                                    bool suppressBlanks) {
    AddCategoryBranch(parent, categories, kDocumentCategoryNode, [suppressBlanks](const ThvDocumentCategory& category) {
        return !suppressBlanks || category.ContainsDocuments();
    });
}

void TVehicleCategoriesFrame::AddProductCategories(QTreeWidgetItem* parent, ThvProductCategoryList& categories,
                                                   bool suppressBlanks) {
    AddCategoryBranch(
        parent, categories, kProductCategoryNode, [this, suppressBlanks](const ThvProductCategory& category) {
            // With blanks suppressed, a category whose products are not loaded is dropped before
            // its products are looked at.
            return !suppressBlanks || (category.HasLoadedProducts() && CategoryHasVehicleProducts(category));
        });
}

// Needs the data module, which RebuildVehicleBranches has tested before it gets here.
bool TVehicleCategoriesFrame::CategoryHasVehicleProducts(const ThvProductCategory& category) {
    const std::int32_t vehicleId = ApplicationData->CurrentVehicleId();
    const bool universalShown = ApplicationData->GetShowUniversalProducts();
    for (int i = 0; i < category.Products().Count(); ++i) {
        const ThvProduct* product = category.Products().GetItem(i);
        // All three conditions must hold for the same product. A universal product with the
        // matching vehicle id and a checked manufacturer still does not count while universal
        // products are switched off.
        if (product->VehicleId() == vehicleId && IsManufacturerChecked(product->ManufacturerID()) &&
            (!product->Universal() || universalShown))
            return true;
    }
    for (int i = 0; i < category.Categories().GetCount(); ++i)
        if (CategoryHasVehicleProducts(*category.Categories().GetItem(i)))
            return true;
    return false;
}

bool TVehicleCategoriesFrame::IsManufacturerChecked(std::int32_t manufacturerId) {
    // The key is the id followed by "chk", so manufacturer 12 is read from "12chk". The default of
    // true keeps a manufacturer checked until a setting says otherwise.
    return ApplicationData->GetRankSettings()->ReadBool(std::to_string(manufacturerId) + "chk", true);
}

void TVehicleCategoriesFrame::AddTopicNodes(QTreeWidgetItem* parent, ThvCustomTopicList& topics) {
    for (int i = 0; i < topics.GetCount(); ++i)
        AddTopicNode(parent, *topics.GetItem(i));
}

QTreeWidgetItem* TVehicleCategoriesFrame::AddTopicNode(QTreeWidgetItem* parent, ThvTopic& topic) {
    // Sticky wins over priority: a sticky topic of priority 2 gets image 70, not 71. The node
    // keeps the topic's address, so the topic must outlive the node.
    const int image = topic.Sticky() ? 70 : topic.Priority() == 2 ? 71 : 68;
    QTreeWidgetItem* node = NewCategoryNode(Q(ForumLabelText(topic.Subject())), image, image);
    SetNodeObject(node, kTopicNode, &topic);
    parent->addChild(node);
    return node;
}

// Empty without a data module, which AddInstallFolders takes as nothing to list.
std::string TVehicleCategoriesFrame::VehicleInstallsFolder() {
    if (!ApplicationData)
        return std::string();
    std::string title = AppVehicleTitle();
    return torvane::VehicleInstallsFolder(AppInstallsPath(), title);
}

void TVehicleCategoriesFrame::AddInstallFolders(QTreeWidgetItem* parent) {
    const std::string folder = VehicleInstallsFolder();
    if (folder.empty() || !FolderExists(folder))
        return;
    for (const std::string& name : ListSubfolders(folder)) {
        QTreeWidgetItem* node = NewCategoryNode(Q(name), kFolderImage, kFolderSelectedImage);
        parent->addChild(node);
        // The path is stored with a closing slash, the same form AddProjectNode uses. The entry
        // holds a bare node pointer and has to be removed whenever the node is deleted.
        InstallFolders.push_back({folder + name + "/", node});
    }
}

// ---------------------------------------------------------------------------
// Rebuilding for the current vehicle

void TVehicleCategoriesFrame::RebuildVehicleBranches() {
    // Works in a fixed order: drop the topics and folders, record selection and collapsed nodes,
    // refill the branches, restore what was recorded, choose a default if nothing is left, and
    // open the result. Recording must come before the refill, which deletes the nodes it reads.
    if (!ApplicationData)
        return;
    const TWaitScope wait;
    const TLockUpdateScope lock;
    const TScrollKeeper scroll(CategoryTree_);
    const TUpdatesOffScope update(CategoryTree_);
    // The remembered default may be one of the children deleted below, so the pointer is cleared
    // first.
    FAwaitedDefaultNode = nullptr;
    RefreshCommonInstalls();

    // Topics and project folders are listed anew and not remembered.
    if (CommunityNode)
        qDeleteAll(CommunityNode->takeChildren());
    // These children go before the selection is recorded, so no entry below can point at one of
    // them. The folder list is cleared with them because it holds their node pointers.
    if (InstallsNode) {
        qDeleteAll(InstallsNode->takeChildren());
        InstallFolders.clear();
    }

    // What the user sees, by data where the node has some.
    // A horizontal category's node is made anew: it is found by its id.
    struct TEntry {
        const void* Object;
        QTreeWidgetItem* Node;
        std::int32_t HorizontalCategoryId;
    };
    std::vector<TEntry> selected;
    for (QTreeWidgetItem* node : CategoryTree_->selectedItems()) {
        const void* object = NodeObject(node);
        const std::int32_t horizontalId = HorizontalCategoryId(node);
        // A node pointer is kept only for a node with neither an object nor a horizontal category
        // id, such as the Community root, which survives the refill. The others are looked up
        // again afterwards.
        selected.push_back({object, object || horizontalId >= 0 ? nullptr : node, horizontalId});
    }
    std::unordered_set<const void*> collapsedObjects;
    std::unordered_set<QTreeWidgetItem*> collapsedNodes;
    // Nodes without children are recorded too if they are not expanded. Documents and Products,
    // closed and childless after RebuildTree, are therefore on record as collapsed when their
    // first children arrive.
    CategoryTree_->ForEachItem([&](QTreeWidgetItem* node) {
        if (node->isExpanded())
            return;
        if (const void* object = NodeObject(node))
            collapsedObjects.insert(object);
        else
            collapsedNodes.insert(node);
    });

    const bool suppress = ApplicationData->GetSuppressBlankValues();
    if (VehicleInfoNode) {
        qDeleteAll(VehicleInfoNode->takeChildren());
        if (ThvAttributeCategory* root = AttributeRoot())
            AddAttributeCategories(VehicleInfoNode, root->Categories(), suppress);
        AddHorizontalCategories(VehicleInfoNode);
    }
    if (DocumentsNode) {
        qDeleteAll(DocumentsNode->takeChildren());
        if (ThvDocumentCategory* root = DocumentRoot())
            AddDocumentCategories(DocumentsNode, root->Categories(), suppress);
    }
    if (ProductsNode) {
        qDeleteAll(ProductsNode->takeChildren());
        if (ThvProductCategory* root = ProductRoot())
            AddProductCategories(ProductsNode, root->Categories(), suppress);
    }
    if (CommunityNode)
        AddTopicNodes(CommunityNode, *CommunityData().GetTopicSearchResults());
    if (InstallsNode)
        AddInstallFolders(InstallsNode);

    // Everything expanded but what was collapsed; new nodes come out
    // expanded. The layout waits until all are set.
    CategoryTree_->DeferLayout();
    CategoryTree_->ForEachItem([&](QTreeWidgetItem* node) {
        if (node->childCount() == 0)
            return;
        const void* object = NodeObject(node);
        // A node recorded by pointer collapses directly. One recorded by object must also be the
        // node that the lookup returns for that object, so a second node carrying the same object
        // is not collapsed with it.
        const bool collapse = collapsedNodes.count(node) > 0 || (object && collapsedObjects.count(object) > 0 &&
                                                                 FindNodeByData(NodeData(object)) == node);
        // Equal values mean that the node is in the wrong state; nodes already right are not
        // touched.
        if (node->isExpanded() == collapse)
            node->setExpanded(!collapse);
    });

    if (!selected.empty()) {
        // AddAttributeCategories may have selected a node of its own during the refill, which must
        // not mix with the user's selection.
        CategoryTree_->clearSelection();
        for (const TEntry& entry : selected) {
            QTreeWidgetItem* node = entry.Node;
            if (!node && entry.HorizontalCategoryId >= 0)
                node = FindHorizontalCategoryNode(entry.HorizontalCategoryId);
            else if (!node)
                node = FindNodeByData(NodeData(entry.Object));
            // A category that has dropped out, for instance because its values are now blank and
            // suppressed, is passed over. If nothing remains selected, SelectDefaultNode steps in.
            if (node)
                AddToSelection(node);
        }
    }
    SelectDefaultNode();
    const bool actionSelected = NodeKind(SelectedNode(CategoryTree_)) == kActionNode ||
                                NodeKind(SelectedNode(CommonInstallsTree_)) == kActionNode;
    // Opening an action node triggers its action, so a refill that left one selected would run it
    // again. The last opened selection is put back first.
    if (actionSelected)
        RestoreOpenedSelection();

    // One source is opened: a selected favourite first, then the category tree, then the common
    // installs.
    if (FavoritesTree_->currentItem() && FavoritesTree_->currentItem()->isSelected()) {
        OpenFavorite(FavoritesTree_->currentItem());
    } else if (QTreeWidgetItem* node = SelectedNode(CategoryTree_)) {
        CategoryTree_->scrollToItem(node);
        OpenNode(node);
    } else if (QTreeWidgetItem* common = SelectedNode(CommonInstallsTree_)) {
        CommonInstallsTree_->scrollToItem(common);
        OpenCommonInstallNode(common);
    }
}

void TVehicleCategoriesFrame::SelectDefaultNode() {
    // A vehicle action chosen in the common installs does not count: without
    // categories there, the default comes from the category tree instead of
    // opening the action again.
    if (SelectedNode(CategoryTree_) || NodeKind(SelectedNode(CommonInstallsTree_)) == kCommonInstallRowNode)
        return;
    if (!FCommonInstallNodes.empty()) {
        CommonInstallsTree_->setCurrentItem(FCommonInstallNodes.front());
        return;
    }
    CommonInstallsTree_->clearSelection();
    // The first root with children gives its first child: if Vehicle Information is empty and
    // Documents is not, the first document category is chosen. If all three are empty the choice
    // falls back to Vehicle Information, which is null until the vehicle roots exist.
    QTreeWidgetItem* chosen = VehicleInfoNode;
    for (QTreeWidgetItem* root : {VehicleInfoNode, DocumentsNode, ProductsNode})
        if (root && root->childCount() > 0) {
            chosen = root->child(0);
            break;
        }
    if (chosen)
        CategoryTree_->setCurrentItem(chosen);
    // While the common installs are still loading, the node chosen by default is remembered.
    // RebuildVehicleBranches clears it before deleting nodes.
    if (FCommonInstallLoading)
        FAwaitedDefaultNode = chosen;
}

void TVehicleCategoriesFrame::RestoreOpenedSelection() {
    // The opened items are data pointers, not nodes, so they can still be looked up after the
    // nodes were made anew. Items without a node are skipped, and the common install category is
    // tried only when nothing was recorded.
    if (!FOpenedItems.empty()) {
        CategoryTree_->clearSelection();
        for (const void* item : FOpenedItems)
            if (QTreeWidgetItem* node = FindNodeByData(NodeData(item)))
                AddToSelection(node);
        return;
    }
    for (QTreeWidgetItem* node : FCommonInstallNodes)
        if (FLastCommonInstallCategoryId >= 0 && CommonInstallCategoryId(node) == FLastCommonInstallCategoryId) {
            CommonInstallsTree_->setCurrentItem(node);
            return;
        }
}

// ---------------------------------------------------------------------------
// Opening nodes

bool TVehicleCategoriesFrame::RunNodeAction(QTreeWidgetItem* node) {
    // The result tells whether the node is an action node, not whether something ran. A node whose
    // action is missing still returns true, which keeps OpenNode from showing the info page for
    // it.
    if (NodeKind(node) != kActionNode)
        return false;
    if (auto* action = static_cast<QAction*>(const_cast<void*>(NodeObject(node))))
        action->trigger();
    return true;
}

void TVehicleCategoriesFrame::OpenNode(QTreeWidgetItem* node) {
    // Refills and messages call this as well, so nothing opens while another group of the shell is
    // active.
    if (!node || !VehiclesGroupActive())
        return;
    if (node->treeWidget() == CategoryTree_) {
        CommonInstallsTree_->clearSelection();
        NormalizeSelection(node);
    }
    if (RunNodeAction(node))
        return;
    if (auto* page = qobject_cast<TInfoPage*>(OpenShellPage(std::string("TInfoPage"))))
        page->ShowSelection();
    // Reached only for nodes that are not actions, so running an action leaves the previous record
    // in place for RestoreOpenedSelection. Nodes without an object, such as Community, are not
    // recorded.
    FOpenedItems.clear();
    for (QTreeWidgetItem* selected : CategoryTree_->selectedItems())
        if (const void* object = NodeObject(selected))
            FOpenedItems.push_back(object);
}

void TVehicleCategoriesFrame::NormalizeSelection(QTreeWidgetItem* node) {
    // Attribute categories may stay selected together, but not below a selected ancestor: with a
    // category and its grandchild both selected, the grandchild is deselected. Other kinds fall
    // through to a single selection of the given node.
    if (NodeKind(node) == kAttributeCategoryNode || node == VehicleInfoNode) {
        for (QTreeWidgetItem* selected : CategoryTree_->selectedItems())
            for (QTreeWidgetItem* parent = selected->parent(); parent; parent = parent->parent())
                if (parent->isSelected()) {
                    selected->setSelected(false);
                    break;
                }
        return;
    }
    CategoryTree_->clearSelection();
    CategoryTree_->setCurrentItem(node);
}

QTreeWidgetItem* TVehicleCategoriesFrame::GetSelectedFavoriteNode() {
    QTreeWidgetItem* favorite = FavoritesTree_->currentItem();
    if (!favorite || !favorite->isSelected())
        return nullptr;
    // The favourites tree keeps each favourite's pointer in its items under role UserRole + 10.
    return FindFavoriteNode(static_cast<ThvCategoryFavorite*>(favorite->data(0, Qt::UserRole + 10).value<void*>()));
}

void TVehicleCategoriesFrame::OpenFavorite(QTreeWidgetItem* node) {
    CategoryTree_->clearSelection();
    TCategoriesBaseFrame::OpenFavorite(node);
    CommonInstallsTree_->clearSelection();
}

// ---------------------------------------------------------------------------
// Node codes and favourites

std::string TVehicleCategoriesFrame::GetNodeCode(QTreeWidgetItem* node) {
    // A code is a kind, optionally followed by a semicolon and an id: attribute category 12 gives
    // "AC;12", its root just "VI". FindFavoriteNode reads these codes back, so a change to one
    // needs the same change in the other. An empty string means that the node has no code, as with
    // topics.
    if (!node)
        return std::string();
    const void* object = NodeObject(node);
    switch (NodeKind(node).Value) {
    case kCommonInstallRowNode.Value:
        return "CIC;" + std::to_string(CommonInstallCategoryId(node));
    case kHorizontalCategoryNode.Value:
        return "HC;" + std::to_string(HorizontalCategoryId(node));
    case kActionNode.Value:
        // The test for an object matters: a node without an action would otherwise equal an action
        // that was not found and be given its code.
        if (object && object == MainAction("SelectVehicleAction"))
            return "VS";
        if (object && object == MainAction("BrowseVehiclesAction"))
            return "VB";
        if (object && node->treeWidget() == CommonInstallsTree_)
            return "CIACT;" + S(static_cast<const QAction*>(object)->objectName());
        return std::string();
    case kAttributeCategoryNode.Value:
        if (object == AttributeRoot())
            return "VI";
        return "AC;" + std::to_string(static_cast<const ThvAttributeCategory*>(object)->CategoryId());
    case kDocumentCategoryNode.Value:
        if (object == DocumentRoot())
            return "DS";
        return "DC;" + std::to_string(static_cast<const ThvDocumentCategory*>(object)->CategoryId());
    case kProductCategoryNode.Value:
        if (object == ProductRoot())
            return "PS";
        return "PC;" + std::to_string(static_cast<const ThvProductCategory*>(object)->CategoryId());
    case kTopicNode.Value:
        return std::string();
    default:
        break;
    }
    if (node == CommunityNode)
        return "CF";
    if (node == InstallsNode)
        return "CI";
    return std::string();
}

QTreeWidgetItem* TVehicleCategoriesFrame::FindFavoriteNode(ThvCategoryFavorite* favorite) {
    if (!favorite)
        return nullptr;
    std::string kind, id;
    // Kinds are compared without ASCII case. Fixed kinds return their node at once, which may be
    // null before the vehicle roots exist; the others use the id to search a tree.
    SplitCode(favorite->Code, kind, id);
    auto same = [&kind](const char* name) { return SameTextAscii(kind, name); };
    if (same("VS"))
        return CommonInstallsTree_->topLevelItem(0);
    if (same("VB"))
        return CommonInstallsTree_->topLevelItem(1);
    if (same("VI"))
        return VehicleInfoNode;
    if (same("DS"))
        return DocumentsNode;
    if (same("PS"))
        return ProductsNode;
    if (same("CF") || same("COM"))
        return CommunityNode;
    if (same("CI"))
        return InstallsNode;
    QTreeWidgetItem* found = nullptr;
    if (same("AC") || same("DC") || same("PC")) {
        std::int32_t categoryId = 0;
        if (!ParseNodeId(id, categoryId))
            return nullptr;
        const TNodeKind wanted = same("AC")   ? kAttributeCategoryNode
                                 : same("DC") ? kDocumentCategoryNode
                                              : kProductCategoryNode;
        CategoryTree_->ForEachItem([&](QTreeWidgetItem* node) {
            // The walk goes on after a match, so this test keeps the first one. It also skips
            // nodes of other kinds, which makes the casts below valid.
            if (found || NodeKind(node) != wanted)
                return;
            const void* object = NodeObject(node);
            const std::int32_t nodeId =
                wanted == kAttributeCategoryNode  ? static_cast<const ThvAttributeCategory*>(object)->CategoryId()
                : wanted == kDocumentCategoryNode ? static_cast<const ThvDocumentCategory*>(object)->CategoryId()
                                                  : static_cast<const ThvProductCategory*>(object)->CategoryId();
            if (nodeId == categoryId)
                found = node;
        });
        return found;
    }
    if (same("HC")) {
        std::int32_t categoryId = 0;
        return ParseNodeId(id, categoryId) ? FindHorizontalCategoryNode(categoryId) : nullptr;
    }
    if (same("CIC")) {
        for (QTreeWidgetItem* node : FCommonInstallNodes)
            if (std::to_string(CommonInstallCategoryId(node)) == id)
                return node;
        return nullptr;
    }
    if (same("CACT") || same("CIACT")) {
        // CACT looks among the category tree's actions and CIACT among those of the common
        // installs; the id is the action's object name.
        TNavigatorTree* tree = same("CACT") ? CategoryTree_ : CommonInstallsTree_;
        tree->ForEachItem([&](QTreeWidgetItem* node) {
            if (!found && NodeKind(node) == kActionNode && NodeObject(node) &&
                SameTextAscii(S(static_cast<const QAction*>(NodeObject(node))->objectName()), id))
                found = node;
        });
        return found;
    }
    return nullptr;
}

int TVehicleCategoriesFrame::GetFavoriteImageIndex(ThvCategoryFavorite* favorite) {
    std::string kind, id;
    SplitCode(favorite ? favorite->Code : std::string(), kind, id);
    auto same = [&kind](const char* name) { return SameTextAscii(kind, name); };
    if (same("VS") || same("CIS"))
        return 21;
    if (same("VB") || same("CIB"))
        return 22;
    if (same("VI"))
        return 36;
    if (same("DS"))
        return 39;
    if (same("PS"))
        return 45;
    if (same("COM"))
        return 49;
    if (same("CI"))
        return 40;
    if (same("CF"))
        return 48;
    if (same("HC"))
        return kTabularCategoryImage;
    if (same("CACT") || same("CIACT"))
        return GetActionImageIndex(id);
    // Plain categories (AC, DC, PC and CIC) and unknown or empty codes share this image;
    // GetFavoriteSelectedIndex pairs it with 38.
    return 37;
}

int TVehicleCategoriesFrame::GetFavoriteSelectedIndex(ThvCategoryFavorite* favorite) {
    const int image = GetFavoriteImageIndex(favorite);
    std::string kind, id;
    SplitCode(favorite ? favorite->Code : std::string(), kind, id);
    // These are the kinds that GetFavoriteImageIndex gives an image of their own, which they keep
    // when selected. A kind added there must be added here too, or it turns into 38 on selection.
    static const char* const known[] = {"VS",  "CIS", "VB", "CIB",  "VI",    "DS", "PS",
                                        "COM", "CI",  "CF", "CACT", "CIACT", "HC"};
    for (const char* name : known)
        if (SameTextAscii(kind, name))
            return image;
    return 38;
}

int TVehicleCategoriesFrame::GetActionImageIndex(const std::string& name) {
    // The frame's own actions come before the shell's. The first one with the name decides, so if
    // it has no IconIndex the result is -1 and the shell is not asked.
    for (QAction* action : findChildren<QAction*>())
        if (SameTextAscii(S(action->objectName()), name))
            return action->property("IconIndex").isValid() ? action->property("IconIndex").toInt() : -1;
    if (QAction* action = FindShellAction(name))
        return action->property("IconIndex").isValid() ? action->property("IconIndex").toInt() : -1;
    return -1;
}

// ---------------------------------------------------------------------------
// Messages

void TVehicleCategoriesFrame::MessageReceived(std::int32_t code, void* data) {
    // Until the vehicle roots exist there is no branch to patch, and every message handled here
    // needs its data.
    if (!VehicleInfoNode || !data)
        return;
    // Relies on the install codes being contiguous and on every code in the range carrying a
    // TInstallChange.
    if (code >= kInstallProjectCreated && code <= kInstallImageEdited) {
        InstallChanged(*static_cast<const TInstallChange*>(data), code);
        return;
    }
    if (code == kMsgForumTopicCreated)
        TopicPosted(*static_cast<const TForumTopicChange*>(data));
}

void TVehicleCategoriesFrame::InstallChanged(const TInstallChange& change, std::int32_t code) {
    const std::string projectName = LastPathComponent(change.Path);
    // The path ends in vehicle folder and project: "Installs/CarA/Stereo" gives project "Stereo"
    // and vehicle folder "CarA". Changes to another vehicle's folder are ignored, as are all
    // changes while the current vehicle has no folder name.
    const std::string vehicleFolder = LastPathComponent(ContainingFolder(change.Path));
    std::string title = AppVehicleTitle();
    const std::string ownFolder = VehicleFolderName(title);
    if (ownFolder.empty() || !SameTextAscii(vehicleFolder, ownFolder) || !InstallsNode)
        return;
    if (code == kInstallProjectCreated)
        AddProjectNode(change, projectName);
    else if (code == kInstallProjectDeleted)
        RemoveProjectNode(change, projectName);
    else if (code == kInstallProjectEdited)
        RenameProjectNode(change);
    // New nodes are appended and renamed ones keep their place, so the order is restored here.
    // Codes other than the three above change no node and only sort again.
    SortInstallNodes();
}

void TVehicleCategoriesFrame::SortInstallNodes() { InstallsNode->sortChildren(0, Qt::AscendingOrder); }

void TVehicleCategoriesFrame::AddProjectNode(const TInstallChange& change, const std::string& projectName) {
    QTreeWidgetItem* node = NewCategoryNode(Q(projectName), kFolderImage, kFolderSelectedImage);
    InstallsNode->addChild(node);
    std::string path = change.Path;
    // The closing slash gives the entry the same form as those from AddInstallFolders.
    if (!path.empty() && path.back() != '/')
        path += '/';
    InstallFolders.push_back({path, node});
    // If the info page is showing the Custom Installs node, the new project joins the selection
    // beside it.
    if (InstallsNode->isSelected() && InfoPageActive())
        node->setSelected(true);
}

void TVehicleCategoriesFrame::RemoveProjectNode(const TInstallChange& change, const std::string& projectName) {
    (void)change;
    for (int i = 0; i < InstallsNode->childCount(); ++i) {
        QTreeWidgetItem* node = InstallsNode->child(i);
        if (!SameTextAscii(S(node->text(0)), projectName))
            continue;
        // The entry goes before the node, while the pointer can still be compared and before it
        // would be left dangling.
        std::erase_if(InstallFolders, [node](const TProjectFolderNode& entry) { return entry.Node == node; });
        delete node;
        // Deleting the node may have changed the selection, so what is selected now is opened
        // again; with nothing selected OpenNode returns at once.
        OpenNode(SelectedNode(CategoryTree_));
        return;
    }
}

void TVehicleCategoriesFrame::RenameProjectNode(const TInstallChange& change) {
    // The change carries the old path and the new name. Entries end in a slash and the message's
    // path may not, so both forms are tried: "Installs/CarA/Old" finds the entry
    // "Installs/CarA/Old/", which becomes "Installs/CarA/New/".
    for (TProjectFolderNode& entry : InstallFolders)
        if (SamePath(entry.Path, change.Path) || SamePath(entry.Path, change.Path + "/")) {
            entry.Node->setText(0, CellText(Q(change.Name)));
            entry.Path = ContainingFolder(change.Path) + change.Name + "/";
            return;
        }
}

void TVehicleCategoriesFrame::TopicPosted(const TForumTopicChange& change) {
    if (!change.Topic || !CommunityNode)
        return;
    hvVehicle2* vehicle = ApplicationData->GetCurrentVehicle();
    const std::string make = vehicle->GetMake() ? vehicle->GetMake()->Make : std::string();
    const std::string model = vehicle->GetModel() ? vehicle->GetModel()->Model : std::string();
    std::string text = Format("%s %s %d", make.c_str(), model.c_str(), vehicle->Year);
    // The topic is matched against the vehicle in both word orders, first "Make Model 2004", then
    // "2004 Make Model". It is ignored only if neither fits.
    if (!TCommunityData::TopicMatchesText(*change.Topic, change.Thread, text)) {
        text = Format("%d %s %s", vehicle->Year, make.c_str(), model.c_str());
        if (!TCommunityData::TopicMatchesText(*change.Topic, change.Thread, text))
            return;
    }
    ThvTopicSearchResults* topics = CommunityData().GetTopicSearchResults();
    ThvTopic* topic = topics->IndexOf(change.Topic) >= 0 ? change.Topic : nullptr;
    // A topic that is not among the search results is copied into them, with its thread if there
    // is one, and the node points at the copy. Being in the results also makes
    // RebuildVehicleBranches list it again at the next refill.
    if (!topic) {
        topic = topics->AddNew();
        topic->Assign(*change.Topic);
        if (change.Thread)
            topic->Threads().AddNew()->Assign(*change.Thread);
    }
    AddTopicNode(CommunityNode, *topic);
}

} // namespace torvane
