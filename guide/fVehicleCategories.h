#pragma once
// TVehicleCategoriesFrame: the navigator of the "Vehicles" group. Before a
// vehicle is selected it offers "Select a Vehicle" and "Browse All
// Vehicles"; afterwards its category tree holds five sections: "Vehicle
// Information" (attribute categories), "Documents", "Products", "Community"
// (the vehicle's forum topics) and "Custom Installs" (the vehicle's project
// folders). Above it stands the tree of common installs with the two vehicle
// actions and shortcuts to the sections (fVehicleCommonInstalls.cpp); the
// category tree then sits in a bottom panel that collapses to its header.
//
// Rebuilds keep the user's view: selected and collapsed nodes are
// remembered by their data and found again through the frame's node index,
// and the scroll positions are restored. The frame follows project changes
// (messages 120, 130, 140) and new forum topics (14) of the current vehicle.
#include <QVariant>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/fCategoriesBase.h"
#include "guide/uIntf.h"
#include "platform/data/DAMemDataTable.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace torvane {

struct TCommonInstallLoad;

class TInstallChange;
struct TForumTopicChange;
class ThvAttributeCategoryList;
class ThvDocumentCategoryList;
class ThvMessageReceiver;
class ThvProductCategory;
class ThvProductCategoryList;
class ThvAttributeCategory;
class TAttributeContainer;
class ThvCustomTopicList;
class ThvTopic;
class TSplitterBar;

class TVehicleCategoriesFrame : public TCategoriesBaseFrame, public IInstallCategories {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVehicleCategoriesFrame(QWidget* owner = nullptr);
    ~TVehicleCategoriesFrame() override;

    // --- navigator hooks and overrides
    void Activate() override;
    void ApplySettings() override;
    void ApplyLookAndFeel() override;
    std::string GetFavoritesKey() override { return "VehicleCategories"; }
    int GetFavoriteImageIndex(ThvCategoryFavorite* favorite) override;
    int GetFavoriteSelectedIndex(ThvCategoryFavorite* favorite) override;
    std::string GetNodeCode(QTreeWidgetItem* node) override;
    QTreeWidgetItem* FindFavoriteNode(ThvCategoryFavorite* favorite) override;
    void OpenFavorite(QTreeWidgetItem* node) override;
    void OpenNode(QTreeWidgetItem* node) override;
    void RebuildTree() override;
    bool NoFavoritesPanelDragOver(QObject* source) override;
    void NoFavoritesPanelDragDrop(QObject* source) override;

    // Refills the sections for the current vehicle, keeping the view, then
    // opens the selection again.
    void RebuildVehicleBranches();
    TProjectFolderNodes& GetProjectFolderNodes() override { return InstallFolders; }
    // The node the selected favourite stands for; null when none is selected.
    QTreeWidgetItem* GetSelectedFavoriteNode();
    // The image of an action of the frame or the main window; -1 when none.
    int GetActionImageIndex(const std::string& name);

    // --- common installs (fVehicleCommonInstalls.cpp)
    // The common-install categories and their attributes (a detail table
    // over CategoryId). Without tables given here the frame takes the
    // content data module's at its first build; without any the section
    // lists the vehicle actions and shortcuts only.
    void SetCommonInstallTables(TDAMemDataTable* categories, TDAMemDataTable* attributes);
    void UpdateLayout();
    void RebuildCommonInstallsTree();
    void RefreshCommonInstalls();
    void OpenCommonInstallNode(QTreeWidgetItem* node);
    void OpenCommonInstallsSelection(QTreeWidgetItem* node);
    bool IsCommonInstallRow(QTreeWidgetItem* node) const;
    // Makes the node's row the table's current row; false when the node has
    // no valid row.
    bool GotoCommonInstallRow(QTreeWidgetItem* node);
    // The CategoryId of a common-install node's row (-1: none).
    static std::int32_t CommonInstallCategoryId(QTreeWidgetItem* node);
    void SaveBottomPanelHeight();
    void CollapseBottomPanel();
    void ExpandBottomPanel();
    void HeaderPanelClick();
    void BottomPanelResize();
    void SplitterMoved();
    int BottomPanelRestoreHeight() const { return FBottomPanelRestoreHeight; }
    std::int32_t LastCommonInstallCategoryId() const { return FLastCommonInstallCategoryId; }
    // The content data module's common installs are read or fetched on a
    // thread of their own; meanwhile the tree shows a loading line in their
    // place, and the reason in it when the load fails (the next vehicle
    // selection tries again).
    bool CommonInstallsLoading() const { return FCommonInstallLoading; }
    // The loading or error line; null when neither shows.
    QTreeWidgetItem* CommonInstallStatusNode() const { return FCommonInstallStatusNode; }
    const std::vector<QTreeWidgetItem*>& CommonInstallNodes() const { return FCommonInstallNodes; }

    // --- horizontal categories (fVehicleHorizontalCategories.cpp): one
    // node each below "Vehicle Information", opening the tabular sheet
    // Makes the node's category the current row of the horizontal
    // categories table; false when the node is none or its row is gone.
    bool GotoHorizontalCategoryRow(QTreeWidgetItem* node);
    // The CategoryId of a horizontal category's node (-1: none).
    static std::int32_t HorizontalCategoryId(const QTreeWidgetItem* node);
    QTreeWidgetItem* FindHorizontalCategoryNode(std::int32_t categoryId);

    // --- messages
    void MessageReceived(std::int32_t code, void* data);
    void InstallChanged(const TInstallChange& change, std::int32_t code);
    void TopicPosted(const TForumTopicChange& change);

    // --- parts read by the information page and the tests
    QTreeWidgetItem* CommunityNode = nullptr;
    QTreeWidgetItem* DocumentsNode = nullptr;
    QTreeWidgetItem* InstallsNode = nullptr;
    QTreeWidgetItem* ProductsNode = nullptr;
    QTreeWidgetItem* VehicleInfoNode = nullptr;
    const std::vector<const void*>& OpenedItems() const { return FOpenedItems; }
    TNavigatorTree* CommonInstallsTree() const { return CommonInstallsTree_; }
    THeaderPanel* InstallsHeaderPanel() const { return InstallsHeaderPanel_; }
    QWidget* BottomPanel() const { return BottomPanel_; }
    TSplitterBar* Splitter() const { return Splitter_; }
    ThvMessageReceiver* Receiver() const { return FReceiver.get(); }

protected:
    void ArrangePanels() override;

private:
    // Category tree.
    void AddRootActions(QTreeWidget* tree);
    void AddAttributeCategories(QTreeWidgetItem* parent, ThvAttributeCategoryList& categories, bool suppressBlanks);
    bool CategoryHasValue(const ThvAttributeCategory& category);
    // Whether an attribute of the group (or of the category itself, not its
    // subcategories) or of a group below it shows a value.
    bool GroupHasValue(const TAttributeContainer& group);
    void AddDocumentCategories(QTreeWidgetItem* parent, ThvDocumentCategoryList& categories, bool suppressBlanks);
    void AddProductCategories(QTreeWidgetItem* parent, ThvProductCategoryList& categories, bool suppressBlanks);
    bool CategoryHasVehicleProducts(const ThvProductCategory& category);
    void AddHorizontalCategories(QTreeWidgetItem* parent);
    bool IsManufacturerChecked(std::int32_t manufacturerId);
    void AddTopicNodes(QTreeWidgetItem* parent, ThvCustomTopicList& topics);
    QTreeWidgetItem* AddTopicNode(QTreeWidgetItem* parent, ThvTopic& topic);
    void AddInstallFolders(QTreeWidgetItem* parent);
    void SelectDefaultNode();
    void RestoreOpenedSelection();
    void NormalizeSelection(QTreeWidgetItem* node);
    void SortInstallNodes();
    void AddProjectNode(const TInstallChange& change, const std::string& projectName);
    void RemoveProjectNode(const TInstallChange& change, const std::string& projectName);
    void RenameProjectNode(const TInstallChange& change);
    bool RunNodeAction(QTreeWidgetItem* node);
    bool InfoPageActive() const;
    bool VehiclesGroupActive() const;
    static QTreeWidgetItem* SelectedNode(QTreeWidget* tree);
    // The vehicle's custom-installs folder; empty when there is none.
    std::string VehicleInstallsFolder();

    // Common installs.
    void BuildCommonInstallsSection();
    void ShowCommonInstalls();
    void HideCommonInstalls();
    void RemoveVehicleActionNodes();
    void AddCommonInstallCategories(QTreeWidgetItem* parent, bool suppressBlanks);
    bool CommonInstallHasValue(std::int32_t categoryId);
    // Whether the category has attribute rows of its own.
    bool CommonInstallHasAttributes(std::int32_t categoryId);
    void ClearCommonInstallNodes();
    // Whether the categories can be listed now: the tables are filled, or
    // were given by someone else, who fills them.
    bool CommonInstallsReady() const;
    void StartCommonInstallLoad();
    void CommonInstallLoadDone(const std::shared_ptr<TCommonInstallLoad>& load);
    // The one status line below the vehicle actions; an empty text removes it.
    void ShowCommonInstallStatus(const QString& text, bool failed);
    QTreeWidgetItem* FindCommonInstallNode(const void* action);
    void CommonInstallsTreeMouseUp(QMouseEvent* event);
    void CommonInstallsTreeDblClick(QMouseEvent* event);
    void CommonInstallsTreeKeyUp(int virtualKey);
    void ShowSection(QTreeWidgetItem* root);
    void SetBottomPanelHeight(int height);
    int HeaderHeight() const;

    std::vector<const void*> FOpenedItems;
    TProjectFolderNodes InstallFolders;
    std::unique_ptr<ThvMessageReceiver> FReceiver;

    THeaderPanel* InstallsHeaderPanel_ = nullptr;
    TNavigatorTree* CommonInstallsTree_ = nullptr;
    TSplitterBar* Splitter_ = nullptr;
    QWidget* BottomPanel_ = nullptr;
    QAction* DocumentsAction_ = nullptr;
    QAction* ProductsAction_ = nullptr;
    QAction* CommunityAction_ = nullptr;
    QAction* InstallsAction_ = nullptr;
    bool FCommonInstallsShown = false;
    int FBottomPanelRestoreHeight = 128;
    std::int32_t FLastCommonInstallCategoryId = -1;
    std::vector<QTreeWidgetItem*> FCommonInstallNodes;
    TDAMemDataTable* FCategoryTable = nullptr;
    TDAMemDataTable* FAttributeTable = nullptr;
    std::thread FCommonInstallThread;
    bool FCommonInstallLoading = false;
    QTreeWidgetItem* FCommonInstallStatusNode = nullptr;
    // The category node the last rebuild chose by default while the common
    // installs were loading (compared, never followed): while it is still
    // the selection they arrive, the first of them is opened instead.
    const QTreeWidgetItem* FAwaitedDefaultNode = nullptr;
};

} // namespace torvane
