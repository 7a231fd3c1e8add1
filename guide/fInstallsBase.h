#pragma once
// TInstallsBase: the view of custom-install projects. Its Manage sheet lists
// the projects of a vehicle folder with a link to create one; its View sheet
// shows one project's pictures (a thumbnail strip and the picture chosen),
// with panels to edit the project's and the picture's name and
// description, to add or remove a picture and to delete the project.
//
// The folder may hold anything (a FIFO, a huge or hostile picture): its
// pictures are read and decoded on workers through the bounded reader
// (app/kit/BoundedPicture.h), regular files only. The strip fills in as
// each thumbnail arrives, in the folder's order (the thumbnails it already
// shows go in again at once when it is filled anew); the chosen picture
// shows once decoded at the size it is shown.
//
// Every change is made on disk first; only when it worked does the view
// change and the matching message (120 to 170) go to the application's
// dispatcher. A failure is shown to the user and changes nothing else.
// Deleted projects go to the desktop's trash; where there is none the user
// is asked before the folder is deleted for good.
#include <QImage>
#include <QSize>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/fBase.h"

class QLabel;
class QListWidget;
class QScrollArea;
class QStackedWidget;

namespace torvane {

class IInstallCategories;
class TBackgroundWork;
class TFlowPanel;
class ThvMessageReceiver;

class TInstallsBase : public TBasePage {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TInstallsBase(QWidget* owner = nullptr);
    ~TInstallsBase() override;

    void SetInstallCategories(IInstallCategories* categories) { installCategories_ = categories; }
    IInstallCategories* GetInstallCategories() const { return installCategories_; }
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
    const std::string& Folder() const { return folder_; }
    bool ViewSheetActive() const;
    // The strip's files and the chosen one (-1: none).
    const std::vector<std::string>& Files() const { return files_; }
    int ItemIndex() const { return itemIndex_; }
    // Thumbnails or the chosen picture still on their way.
    bool PicturesLoading() const;
    const std::vector<TFlowPanel*>& ProjectPanels() const { return projectPanels_; }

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
    // Empties the strip and fills it with the pictures among Files, in
    // their order, choosing Chosen once it arrives (empty: the first to
    // arrive; none: no picture). With Reuse the thumbnails the strip shows
    // go in again unread.
    void FillStrip(std::vector<std::string> files, std::optional<std::string> chosen, bool reuse);
    void LoadNextThumbnail();
    void AddThumbnail(const std::string& file, const QImage& thumbnail);
    void ChoosePicture(int index);
    // The chosen picture's file, or none.
    std::optional<std::string> ChosenFile() const;
    // The strip's files, and every path kept, in the folder's new place.
    void MoveStripTo(const std::string& newFolder);
    void RemoveImagePath(const std::string& path);
    void Broadcast(std::int32_t msg, const std::string& path, const std::string& name, const std::string& description);
    // Moves the folder to the trash, or deletes it when the user agrees
    // where there is no trash; false when it is still there.
    bool DeleteProjectFolder(const std::string& folder);

    QStackedWidget* pages_ = nullptr;
    QWidget* manageSheet_ = nullptr;
    QWidget* viewSheet_ = nullptr;
    QWidget* projectHolderPanel_ = nullptr;
    std::vector<TFlowPanel*> projectPanels_;
    std::unique_ptr<ThvMessageReceiver> installReceiver_;
    IInstallCategories* installCategories_ = nullptr;
    std::string folder_;
    std::vector<std::string> files_;
    int itemIndex_ = -1;
    // The files the strip was last asked to show, those still to be read,
    // the thumbnails shown and those to show again, the file to choose.
    std::vector<std::string> listed_;
    std::deque<std::string> pending_;
    std::map<std::string, QImage> thumbnails_;
    std::map<std::string, QImage> known_;
    std::optional<std::string> choosing_;
    std::unique_ptr<TBackgroundWork> thumbnailWork_;
    // The chosen picture shown (or on its way) and at what size.
    std::string imageFile_;
    QSize imageRoom_;
    std::unique_ptr<TBackgroundWork> imageWork_;
};

} // namespace torvane
