#pragma once
// TInstallCategoriesFrame: the navigator of the "Custom Installs" group:
// every custom-install project on disk as a tree of model-year groups
// (newest first, "Other" last for vehicle folders that start with no
// number), vehicles and projects. It is built from disk on the first
// activation that finds it empty and afterwards follows the project views'
// messages (120 created, 130 deleted, 140 renamed). Opening a node shows
// the project, the vehicle's projects or the group's vehicles on the
// installs page.
#include <memory>
#include <string>

#include "app/shell/fCategoriesBase.h"
#include "guide/uIntf.h"

namespace torvane {

class TInstallChange;
class ThvMessageReceiver;

inline constexpr const char* kInstallsHowToText =
    "To add a custom install, select a vehicle using the toolbar above, click Custom Installs in the vehicle "
    "information categories, and follow the onscreen instructions.";
inline constexpr const char* kVehicleInstallsHowToText =
    "The selected vehicle's custom installs are on the page. Click Create New Custom Installation there to add one.";
inline constexpr const char* kCategoriesHelpText = "Click the categories below to view the various areas available";

class TInstallCategoriesFrame : public TCategoriesBaseFrame, public IInstallCategories {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 15;
    Q_INVOKABLE explicit TInstallCategoriesFrame(QWidget* owner = nullptr);
    ~TInstallCategoriesFrame() override;

    void Activate() override;
    std::string GetFavoritesKey() override { return "CustomInstalls"; }
    std::string GetNodeCode(QTreeWidgetItem* node) override;
    QTreeWidgetItem* FindFavoriteNode(ThvCategoryFavorite* favorite) override;
    void OpenNode(QTreeWidgetItem* node) override;
    void RebuildTree() override;

    TProjectFolderNodes& GetProjectFolderNodes() override { return ProjectFolders; }
    TProjectFolderNodes* GetVehicleFolderNodes() override { return &VehicleFolders; }

    void UpdateHelpText();
    // With no node chosen, the installs page shows the selected vehicle's
    // projects (where a new one is created), not the page shown before.
    void ShowVehicleInstalls();
    bool VehicleSelected() const;
    // The folder registered for the node; empty when none.
    std::string GetNodeProjectFolder(QTreeWidgetItem* node) const;
    std::string GetNodeVehicleFolder(QTreeWidgetItem* node) const;
    // Sorts every level by text, then puts the number groups in descending
    // order and "Other" last; expanded states stay as they were.
    void SortTree();
    // Message 120: the project's node (with its group and vehicle nodes when
    // missing), selected.
    void AddProjectNode(const std::string& projectFolder);

    void InstallChanged(std::int32_t code, void* data);
    void ProjectCreated(const TInstallChange& change);
    void ProjectDeleted(const TInstallChange& change);
    void ProjectRenamed(const TInstallChange& change);
    ThvMessageReceiver* InstallReceiver() const { return FInstallReceiver.get(); }

private:
    QTreeWidgetItem* FindOrAddGroup(const std::string& text);
    void AddProjectNodes(QTreeWidgetItem* vehicleNode, const std::string& vehicleFolder,
                         const std::vector<std::string>& projects);
    void CloseInstallsPage();
    static std::string FolderOf(const TProjectFolderNodes& folders, const QTreeWidgetItem* node);
    static TProjectFolderNodes::iterator FindFolder(TProjectFolderNodes& folders, const std::string& path);

    TProjectFolderNodes ProjectFolders;
    TProjectFolderNodes VehicleFolders;
    std::unique_ptr<ThvMessageReceiver> FInstallReceiver;
};

} // namespace torvane
