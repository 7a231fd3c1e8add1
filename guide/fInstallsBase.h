#pragma once
// TInstallsBase: the view of custom-install projects. Its Manage sheet lists
// the projects of a vehicle folder with a link to create one; its View sheet
// shows one project's pictures (a thumbnail strip and the picture chosen),
// with panels to edit the project's and the picture's name and
// description, to add or remove a picture and to delete the project.
//
// Every change is made on disk first; only when it worked does the view
// change and the matching message (120 to 170) go to the application's
// dispatcher. A failure is shown to the user and changes nothing else.
// Deleted projects go to the desktop's trash; where there is none the user
// is asked before the folder is deleted for good.
#include <memory>
#include <string>
#include <vector>

#include "app/shell/fBase.h"

class QLabel;
class QListWidget;
class QScrollArea;
class QStackedWidget;

namespace torvane {

class IInstallCategories;
class TFlowPanel;
class ThvMessageReceiver;

class TInstallsBase : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TInstallsBase(QWidget* owner = nullptr);
    ~TInstallsBase() override;

    void SetInstallCategories(IInstallCategories* categories) { InstallCategories = categories; }
    IInstallCategories* GetInstallCategories() const { return InstallCategories; }
    void ShowProjects(const std::string& vehicleFolder);
    void ShowProject(const std::string& projectFolder);
    void UpdateDetails();

    // The panels' actions.
    void CreateProjectLinkClick();
    void ProjectNamePanelClick();
    void ImageNamePanelClick();
    void AddImagePanelClick();
    // AddImagePanelClick once the picture is chosen.
    void AddImage(const std::string& source);
    void RemoveImagePanelClick();
    void DeleteInstallPanelClick();
    void ThumbnailStripImageClick(int index);
    void FullImageClick();

    void InstallChanged(std::int32_t msg, void* data);

    // The folder shown: a vehicle folder (Manage) or a project folder (View).
    const std::string& Folder() const { return FFolder; }
    bool ViewSheetActive() const;
    // The strip's files and the chosen one (-1: none).
    const std::vector<std::string>& Files() const { return FFiles; }
    int ItemIndex() const { return FItemIndex; }
    const std::vector<TFlowPanel*>& ProjectPanels() const { return FProjectPanels; }

    TFlowPanel* CreateProjectLink = nullptr;
    TFlowPanel* VehicleNamePanel = nullptr;
    TFlowPanel* ProjectNamePanel = nullptr;
    TFlowPanel* ImageNamePanel = nullptr;
    TFlowPanel* AddImagePanel = nullptr;
    TFlowPanel* RemoveImagePanel = nullptr;
    TFlowPanel* DeleteInstallPanel = nullptr;
    QLabel* FullImage = nullptr;
    QListWidget* ThumbnailStrip = nullptr;

private:
    void ListProjects(const std::string& vehicleFolder);
    void OpenProjectPanel(TFlowPanel* panel);
    void ShowProjectDetails();
    void ShowImageDetails();
    void FillStrip(std::vector<std::string> files, int itemIndex);
    void RemoveImagePath(const std::string& path);
    void Broadcast(std::int32_t msg, const std::string& path, const std::string& name, const std::string& description);
    // Moves the folder to the trash, or deletes it when the user agrees
    // where there is no trash; false when it is still there.
    bool DeleteProjectFolder(const std::string& folder);

    QStackedWidget* FPages = nullptr;
    QWidget* FManageSheet = nullptr;
    QWidget* FViewSheet = nullptr;
    QWidget* FProjectHolderPanel = nullptr;
    std::vector<TFlowPanel*> FProjectPanels;
    std::unique_ptr<ThvMessageReceiver> FInstallReceiver;
    IInstallCategories* InstallCategories = nullptr;
    std::string FFolder;
    std::vector<std::string> FFiles;
    int FItemIndex = -1;
};

} // namespace torvane
