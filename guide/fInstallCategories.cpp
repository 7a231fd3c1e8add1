/*
 * Mirrors the custom-install folders on disk as tree nodes and turns the chosen node into a view
 * on TInstallsPage. ProjectFolders and VehicleFolders tie folder paths to node pointers, and
 * whatever adds, renames or frees a node has to change them in step with the tree. RebuildTree
 * fills tree and lists from disk, while InstallChanged passes later messages to handlers that
 * patch them in place. OpenNode and the favorites code look folders up in these lists, so a path
 * missing there has no node as far as they can tell.
 */
#include "fInstallCategories.h"

#include <QSet>
#include <algorithm>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/shell/NavigatorNodes.h"
#include "app/shell/ShellServices.h"
#include "guide/core/uInstallFolders.h"
#include "guide/core/uInstallProjects.h"
#include "guide/fInstalls.h"
#include "utils/hvCategoryFavorites.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

constexpr const char* kOtherInstallsGroup = "Other";

// The group of a vehicle folder: its leading number, or "Other".
std::string InstallGroupText(const std::string& vehicleFolderName) {
    // The caption is rebuilt from the parsed number, so folders with the same leading number share
    // one group: "1998 Roadster" and "1998 Pickup" both give "1998".
    const int number = FirstWordNumber(vehicleFolderName);
    return number == kUncategorizedYear ? std::string(kOtherInstallsGroup) : std::to_string(number);
}

bool IsOtherGroup(const QTreeWidgetItem* node) {
    return node->text(0).compare(QLatin1String(kOtherInstallsGroup), Qt::CaseInsensitive) == 0;
}

// Sorts the children of every node below Parent by text, without regard to
// case (null: the roots).
void SortLevel(QTreeWidget* tree, QTreeWidgetItem* parent) {
    QList<QTreeWidgetItem*> items;
    if (parent) {
        // Taking the items out detaches them from the view, which forgets their expanded state and
        // the current item; SortTree saves both before it calls this.
        items = parent->takeChildren();
    } else {
        while (tree->topLevelItemCount() > 0)
            items.append(tree->takeTopLevelItem(0));
    }
    // The sort is stable, so captions that differ only in case keep their earlier relative order.
    std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
    });
    if (parent)
        parent->addChildren(items);
    else
        tree->addTopLevelItems(items);
    // The recursion ends at the project nodes, whose child lists are empty.
    for (QTreeWidgetItem* item : items)
        SortLevel(tree, item);
}

} // namespace

TInstallCategoriesFrame::TInstallCategoriesFrame(QWidget* owner)
    : TCategoriesBaseFrame(owner), FInstallReceiver(std::make_unique<ThvMessageReceiver>()) {
    SetWidgetHelpContext(*this, kHelpContext);
    setObjectName("InstallCategoriesFrame");
    FInstallReceiver->OnMessage = [this](std::int32_t code, void* data, ThvMessageReceiver*) {
        InstallChanged(code, data);
    };
    Initialize();
}

TInstallCategoriesFrame::~TInstallCategoriesFrame() {
    // The receiver's handler captures this, so the receiver is destroyed before Finalize starts
    // taking the frame down.
    FInstallReceiver.reset();
    Finalize();
}

void TInstallCategoriesFrame::Activate() {
    TCategoriesBaseFrame::Activate();
    // The receiver is attached here and not in the constructor. Projects created before the first
    // activation are picked up from disk by RebuildTree below.
    if (ThvMessageDispatcher* dispatcher = AppMessageDispatcher())
        FInstallReceiver->AddDispatcher(dispatcher);
    if (CategoryTree()->topLevelItemCount() == 0)
        RebuildTree();
    // A node still selected from an earlier visit is opened again, so the installs page matches
    // the tree; without one the current vehicle decides what is shown.
    if (QTreeWidgetItem* selected = SelectedCategoryNode())
        OpenNode(selected);
    else
        ShowVehicleInstalls();
    UpdateHelpText();
}

// The current vehicle is always there; an id of -1 means none is selected.
bool TInstallCategoriesFrame::VehicleSelected() const {
    const hvVehicle2* vehicle = AppCurrentVehicle();
    return vehicle && vehicle->VehicleID >= 0;
}

void TInstallCategoriesFrame::ShowVehicleInstalls() {
    // Like OpenNode, this does nothing unless the installs group is active, so it cannot bring the
    // installs page up over another group's page.
    if (ActiveShellGroup() != "InstallsGroup" || !VehicleSelected())
        return;
    std::string title = AppVehicleTitle();
    if (title.empty())
        return;
    // The folder is derived from the vehicle's title and, unlike in OpenNode, not checked for
    // existence, so a vehicle without any project yet still gets its page.
    if (auto* page = OpenShellPage<TInstallsPage>())
        page->ManageInstall(VehicleInstallsFolder(AppInstallsPath(), title));
}

void TInstallCategoriesFrame::UpdateHelpText() {
    if (CategoryTree()->topLevelItemCount() > 0)
        HelpPanel()->SetCaption(kCategoriesHelpText);
    else
        HelpPanel()->SetCaption(VehicleSelected() ? kVehicleInstallsHowToText : kInstallsHowToText);
}

// ---------------------------------------------------------------------------
// Tree

void TInstallCategoriesFrame::RebuildTree() {
    const TWaitScope wait;
    RefillCategoryTree([this] {
        // Both lists hold bare pointers to the nodes of the previous fill, so they are emptied
        // before new nodes are registered.
        ProjectFolders.clear();
        VehicleFolders.clear();
        if (!AppSettings())
            return;
        for (const TVehicleFolder& folder : ReadVehicleFolders(AppInstallsPath())) {
            QTreeWidgetItem* group = FindOrAddGroup(InstallGroupText(folder.Name));
            // A folder with a number gets its own node under the group: "1998 Roadster" becomes
            // "Roadster" under "1998". For a folder without one the "Other" group itself serves as
            // the vehicle node, so its projects hang directly below "Other" and several
            // VehicleFolders entries can share that node.
            QTreeWidgetItem* vehicleNode = group;
            if (FirstWordNumber(folder.Name) != kUncategorizedYear) {
                vehicleNode = NewCategoryNode(Q(StripFirstWord(folder.Name)), kFolderImage, kFolderSelectedImage);
                group->addChild(vehicleNode);
            }
            AddProjectNodes(vehicleNode, folder.Path, ListSubfolders(folder.Path));
        }
        SortTree();
    });
}

QTreeWidgetItem* TInstallCategoriesFrame::FindOrAddGroup(const std::string& text) {
    TNavigatorTree* tree = CategoryTree();
    const QString caption = Q(text);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == caption)
            return tree->topLevelItem(i);
    QTreeWidgetItem* group = NewCategoryNode(caption, kFolderImage, kFolderSelectedImage);
    tree->addTopLevelItem(group);
    return group;
}

// Expects vehicleFolder to end with a slash, as the project paths are made by plain concatenation.
// The vehicle is registered even when it has no projects, so its node can still be opened.
void TInstallCategoriesFrame::AddProjectNodes(QTreeWidgetItem* vehicleNode, const std::string& vehicleFolder,
                                              const std::vector<std::string>& projects) {
    for (const std::string& project : projects) {
        QTreeWidgetItem* node = NewCategoryNode(Q(project), kFolderImage, kFolderSelectedImage);
        vehicleNode->addChild(node);
        ProjectFolders.push_back({vehicleFolder + project + "/", node});
    }
    VehicleFolders.push_back({vehicleFolder, vehicleNode});
}

void TInstallCategoriesFrame::SortTree() {
    TNavigatorTree* tree = CategoryTree();
    if (tree->topLevelItemCount() == 0)
        return;
    const TUpdatesOffScope update(tree);
    // Nodes are remembered by pointer, which works because sorting moves the same items and never
    // recreates them.
    QSet<QTreeWidgetItem*> collapsed;
    tree->ForEachItem([&](QTreeWidgetItem* node) {
        if (!node->isExpanded())
            collapsed.insert(node);
    });
    QTreeWidgetItem* current = tree->currentItem();
    const bool currentSelected = current && current->isSelected();
    // SortLevel leaves the roots ascending, for example "1998", "2004", "Other". The walk from the
    // back then collects "2004", "1998", and the second loop appends "Other".
    SortLevel(tree, nullptr);
    // The number groups newest first, "Other" after them.
    QList<QTreeWidgetItem*> roots;
    while (tree->topLevelItemCount() > 0)
        roots.append(tree->takeTopLevelItem(0));
    QList<QTreeWidgetItem*> ordered;
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        if (!IsOtherGroup(*root))
            ordered.append(*root);
    for (QTreeWidgetItem* root : roots)
        if (IsOtherGroup(root))
            ordered.append(root);
    tree->addTopLevelItems(ordered);
    // Expansion can only be restored after the items are back in the tree, since the view keeps
    // that state and ignores detached items.
    tree->ForEachItem([&](QTreeWidgetItem* node) { node->setExpanded(!collapsed.contains(node)); });
    if (current) {
        tree->setCurrentItem(current);
        // setCurrentItem also selects the item, so a node that was current but not selected has to
        // be deselected again.
        current->setSelected(currentSelected);
    }
    InvalidateNodeIndex();
}

// ---------------------------------------------------------------------------
// Folders and codes

std::string TInstallCategoriesFrame::FolderOf(const TProjectFolderNodes& folders, const QTreeWidgetItem* node) {
    for (const TProjectFolderNode& folder : folders)
        if (folder.Node == node)
            return folder.Path;
    return std::string();
}

TProjectFolderNodes::iterator TInstallCategoriesFrame::FindFolder(TProjectFolderNodes& folders,
                                                                  const std::string& path) {
    return std::find_if(folders.begin(), folders.end(),
                        [&path](const TProjectFolderNode& folder) { return SamePath(folder.Path, path); });
}

std::string TInstallCategoriesFrame::GetNodeProjectFolder(QTreeWidgetItem* node) const {
    return node ? FolderOf(ProjectFolders, node) : std::string();
}

std::string TInstallCategoriesFrame::GetNodeVehicleFolder(QTreeWidgetItem* node) const {
    return node ? FolderOf(VehicleFolders, node) : std::string();
}

// The code is "CIP;" followed by the registered folder, with projects looked up before vehicles. A
// number group has no folder and so yields an empty code. FindFavoriteNode reverses this and must
// keep to the same format.
std::string TInstallCategoriesFrame::GetNodeCode(QTreeWidgetItem* node) {
    std::string folder = GetNodeProjectFolder(node);
    if (folder.empty())
        folder = GetNodeVehicleFolder(node);
    return folder.empty() ? std::string() : "CIP;" + folder;
}

QTreeWidgetItem* TInstallCategoriesFrame::FindFavoriteNode(ThvCategoryFavorite* favorite) {
    if (!favorite)
        return nullptr;
    std::string kind, id;
    SplitCode(favorite->Code, kind, id);
    if (!SameTextAscii(kind, "CIP") || id.empty())
        return nullptr;
    // Registered paths end with a slash, so a code stored without one is completed before the
    // search. The check for an empty id above is what makes back() valid here.
    const std::string path = id.back() == '/' ? id : id + "/";
    if (auto project = FindFolder(ProjectFolders, path); project != ProjectFolders.end())
        return project->Node;
    if (auto vehicle = FindFolder(VehicleFolders, path); vehicle != VehicleFolders.end())
        return vehicle->Node;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Opening

void TInstallCategoriesFrame::OpenNode(QTreeWidgetItem* node) {
    if (ActiveShellGroup() != "InstallsGroup")
        return;
    TCategoriesBaseFrame::OpenNode(node);
    if (!node)
        return;
    auto* page = OpenShellPage<TInstallsPage>();
    if (!page)
        return;
    // A group ("Other" included) lists its vehicles; "Other" would otherwise
    // stand for only the first of its vehicle folders.
    if (node->parent()) {
        // A registered folder may have vanished from disk since the tree was built, so it must
        // exist before the page is asked to show it.
        if (const std::string project = GetNodeProjectFolder(node); !project.empty() && FolderExists(project)) {
            page->ViewInstall(project);
            return;
        }
        if (const std::string vehicle = GetNodeVehicleFolder(node); !vehicle.empty() && FolderExists(vehicle)) {
            page->ManageInstall(vehicle);
            return;
        }
    }
    // The group's caption doubles as its key: "1998" parses to 1998 and lists that year's
    // vehicles, while "Other" does not parse and lists the uncategorized ones.
    std::int32_t number = 0;
    if (ParseNodeId(S(node->text(0)), number))
        page->ShowCategoryInstalls(number);
    else
        page->ShowUncategorizedInstalls();
}

void TInstallCategoriesFrame::CloseInstallsPage() {
    if (TBasePage* page = FindShellPage(PageClassOf<TInstallsPage>())) {
        // The sheet is fetched first because the page can no longer be asked for it after
        // FreePage. Deleting a null sheet does nothing.
        QWidget* sheet = page->TabSheet();
        FreePage(page);
        delete sheet;
    }
}

// ---------------------------------------------------------------------------
// Messages

void TInstallCategoriesFrame::InstallChanged(std::int32_t code, void* data) {
    if (!data)
        return;
    // The data pointer is untyped, so senders of the three codes below must pass a TInstallChange.
    // Other codes are ignored without reading it.
    const auto& change = *static_cast<const TInstallChange*>(data);
    switch (code) {
    case kInstallProjectCreated:
        ProjectCreated(change);
        break;
    case kInstallProjectDeleted:
        ProjectDeleted(change);
        break;
    case kInstallProjectEdited:
        ProjectRenamed(change);
        break;
    default:
        break;
    }
}

void TInstallCategoriesFrame::ProjectCreated(const TInstallChange& change) {
    AddProjectNode(change.Path);
    UpdateHelpText();
}

// Works out every level from the path alone: ".../1998 Roadster/Dash/" gives project "Dash",
// vehicle node "Roadster" and group "1998". The path is registered as received, so it has to have
// the same form, trailing slash included, as those from AddProjectNodes.
void TInstallCategoriesFrame::AddProjectNode(const std::string& projectFolder) {
    TNavigatorTree* tree = CategoryTree();
    const std::string projectName = LastPathComponent(projectFolder);
    const std::string vehicleFolder = ContainingFolder(projectFolder);
    const std::string vehicleName = LastPathComponent(vehicleFolder);
    QTreeWidgetItem* group = FindOrAddGroup(InstallGroupText(vehicleName));
    QTreeWidgetItem* vehicleNode = group;
    if (FirstWordNumber(vehicleName) != kUncategorizedYear) {
        const QString text = Q(StripFirstWord(vehicleName));
        // Null means not found yet; it also lets the loop stop at the first match.
        vehicleNode = nullptr;
        for (int i = 0; i < group->childCount() && !vehicleNode; ++i)
            if (group->child(i)->text(0) == text)
                vehicleNode = group->child(i);
        if (!vehicleNode) {
            vehicleNode = NewCategoryNode(text, kFolderImage, kFolderSelectedImage);
            group->addChild(vehicleNode);
            VehicleFolders.push_back({vehicleFolder, vehicleNode});
        }
    } else if (FindFolder(VehicleFolders, vehicleFolder) == VehicleFolders.end()) {
        VehicleFolders.push_back({vehicleFolder, vehicleNode});
    }
    QTreeWidgetItem* node = NewCategoryNode(Q(projectName), kFolderImage, kFolderSelectedImage);
    vehicleNode->addChild(node);
    ProjectFolders.push_back({projectFolder, node});
    // Group and vehicle are expanded and the new node selected before SortTree runs, because it
    // restores the state it finds on entry.
    group->setExpanded(true);
    vehicleNode->setExpanded(true);
    tree->clearSelection();
    tree->setCurrentItem(node);
    node->setSelected(true);
    SortTree();
}

void TInstallCategoriesFrame::ProjectRenamed(const TInstallChange& change) {
    // The message carries the old path and the new name. For ".../1998 Roadster/Dash/" and
    // "Console" the entry becomes ".../1998 Roadster/Console/", so later messages must use the new
    // path.
    auto project = FindFolder(ProjectFolders, change.Path);
    if (project == ProjectFolders.end())
        return;
    project->Node->setText(0, CellText(Q(change.Name)));
    project->Path = ContainingFolder(change.Path) + change.Name + "/";
}

void TInstallCategoriesFrame::ProjectDeleted(const TInstallChange& change) {
    auto project = FindFolder(ProjectFolders, change.Path);
    if (project == ProjectFolders.end())
        return;
    // The node is copied out because erasing the entry invalidates the iterator. The parent is
    // likewise read before the node is deleted.
    QTreeWidgetItem* node = project->Node;
    ProjectFolders.erase(project);
    QTreeWidgetItem* parent = node->parent();
    delete node;
    if (parent && parent->childCount() == 0) {
        // All entries for the node go, since an emptied "Other" may carry several vehicle folders
        // and each would be left with a dangling pointer.
        std::erase_if(VehicleFolders, [parent](const TProjectFolderNode& folder) { return folder.Node == parent; });
        QTreeWidgetItem* group = parent->parent();
        delete parent;
        // For a project under "Other" the deleted parent was already the root, so group is null
        // and nothing remains to remove.
        if (group && group->childCount() == 0)
            delete group;
    }
    // Nodes were freed above, so the index is dropped before anything looks nodes up again.
    InvalidateNodeIndex();
    // The selection may have moved to another node or be gone; OpenNode accepts null and then
    // leaves the installs page alone.
    OpenNode(SelectedCategoryNode());
    UpdateHelpText();
    if (CategoryTree()->topLevelItemCount() == 0)
        CloseInstallsPage();
}

} // namespace torvane
