/*
 * Lets the user manage a vehicle folder's custom installation projects and browse, add, rename,
 * describe and remove the pictures of one project. Two stacked sheets share folder_, which is the
 * vehicle folder while projects are listed and the project folder once ShowProject has run.
 * FillStrip restarts the thumbnail strip, LoadNextThumbnail feeds it one file at a time, and
 * ChoosePicture with UpdateDetails brings the panels and the large picture in line with
 * itemIndex_. Edits change the disk first, then the strip's lists, and are then broadcast as a
 * TInstallChange; InstallChanged applies such messages from elsewhere. folder_ has to be right
 * before UpdateDetails runs, because titles and descriptions are derived from it.
 */
#include "fInstallsBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/AppServices.h"
#include "app/core/ApplicationListener.h"
#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/BoundedPicture.h"
#include "app/kit/NavigatorWidgets.h"
#include "app/kit/TaskDialog.h"
#include "app/shell/NavigatorFrames.h"
#include "app/shell/ShellServices.h"
#include "guide/core/uInstallProjects.h"
#include "guide/fDescriptionBase.h"
#include "guide/uIntf.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/ImageList.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Any size other than 48 gets the 32 pixel list.
TImageList* Images(int size) { return size == 48 ? ShellImages(48) : ShellImages(32); }

// Serves as the decoding width of strip thumbnails and as the smallest width and height the large
// picture is decoded for.
constexpr int kThumbnailWidth = 64;

TFlowPanel* MakePanel(const char* name, const QString& title, const QString& caption, int image, QWidget* parent) {
    auto* panel = new TFlowPanel(name, parent);
    panel->SetTitle(title);
    panel->SetCaption(caption);
    panel->SetImage(Images(32), image);
    panel->SetLink(true);
    return panel;
}

// Shows a failure of a file operation; the caller then stops.
void ShowFailure(const std::exception& error, QWidget* parent) { ShowError(error.what(), parent); }

// Gives the date without the time, in the user's locale. A path that does not exist has no valid
// modification time and yields an empty string.
std::string FileDate(const std::string& path) {
    return S(QLocale().toString(QFileInfo(Q(path)).lastModified().date(), QLocale::ShortFormat));
}

} // namespace

// Builds both sheets in code and starts on the manage sheet with no folder; ShowProjects or
// ShowProject must be called to fill it. The two workers are separate so that the large picture
// can load while thumbnails are still being read.
TInstallsBase::TInstallsBase(QWidget* owner)
    : TBasePage(owner), installReceiver_(std::make_unique<ThvMessageReceiver>()),
      thumbnailWork_(std::make_unique<TBackgroundWork>()), imageWork_(std::make_unique<TBackgroundWork>()) {
    setObjectName("InstallsBase");
    ListenToApplication(*installReceiver_,
                        [this](std::int32_t msg, void* data, ThvMessageReceiver*) { InstallChanged(msg, data); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("PageControl");
    layout->addWidget(pages_);

    // Manage: the projects of a vehicle folder.
    manageSheet_ = new QWidget;
    manageSheet_->setObjectName("ManageSheet");
    auto* manageLayout = new QVBoxLayout(manageSheet_);
    manageLayout->setContentsMargins(0, 0, 0, 0);
    auto* manageScroll = new QScrollArea(manageSheet_);
    manageScroll->setWidgetResizable(true);
    manageScroll->setFrameShape(QFrame::NoFrame);
    projectHolderPanel_ = new QWidget;
    projectHolderPanel_->setObjectName("ProjectHolderPanel");
    auto* holder = new QVBoxLayout(projectHolderPanel_);
    holder->setAlignment(Qt::AlignTop);
    // Goes into the holder's layout first, so the project panels that ListProjects appends later
    // stand below it.
    CreateProjectLink = new TFlowPanel("CreateProjectLink", projectHolderPanel_);
    CreateProjectLink->SetTitle("Create New Custom Installation");
    CreateProjectLink->SetCaption("Click here to create a new custom installation folder.  Within this new folder you "
                                  "can add images of your custom installation.  You can also title your images and add "
                                  "descriptive text.");
    CreateProjectLink->SetImage(Images(48), 65);
    CreateProjectLink->SetLink(true);
    holder->addWidget(CreateProjectLink);
    manageScroll->setWidget(projectHolderPanel_);
    manageLayout->addWidget(manageScroll);
    pages_->addWidget(manageSheet_);

    // View: one project's pictures.
    viewSheet_ = new QWidget;
    viewSheet_->setObjectName("ViewSheet");
    auto* viewLayout = new QVBoxLayout(viewSheet_);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    auto* upper = new QHBoxLayout;
    auto* fullHolder = new QWidget(viewSheet_);
    fullHolder->setObjectName("FullImageHolder");
    auto* fullLayout = new QVBoxLayout(fullHolder);
    fullLayout->setContentsMargins(8, 8, 8, 8);
    FullImage = new QLabel(fullHolder);
    FullImage->setObjectName("FullImage");
    FullImage->setAlignment(Qt::AlignCenter);
    // An explicit minimum overrides the label's size hint, which follows its pixmap. Without it a
    // large picture would keep the window from being made smaller again.
    FullImage->setMinimumSize(1, 1);
    FullImage->setCursor(Qt::PointingHandCursor);
    fullLayout->addWidget(FullImage);
    upper->addWidget(fullHolder, 1);
    auto* actionScroll = new QScrollArea(viewSheet_);
    actionScroll->setFixedWidth(204);
    actionScroll->setWidgetResizable(true);
    actionScroll->setFrameShape(QFrame::NoFrame);
    auto* actions = new QWidget;
    actions->setObjectName("ActionHolderPanel");
    auto* actionLayout = new QVBoxLayout(actions);
    actionLayout->setAlignment(Qt::AlignTop);
    VehicleNamePanel = MakePanel("VehicleNamePanel", QString(), QString(), 60, actions);
    // Stays hidden here, though ShowProjectDetails keeps its caption up to date.
    VehicleNamePanel->hide();
    ProjectNamePanel = MakePanel("ProjectNamePanel", QString(), QString(), 38, actions);
    ImageNamePanel = MakePanel("ImageNamePanel", QString(), QString(), 40, actions);
    AddImagePanel =
        MakePanel("AddImagePanel", "Add an Image", "Click to add an image to your custom installation", 66, actions);
    RemoveImagePanel =
        MakePanel("RemoveImagePanel", "Remove Image", "Click to remove this image from your installation", 8, actions);
    DeleteInstallPanel = MakePanel("DeleteInstallPanel", "Delete Installation",
                                   "Click here to delete this custom installation project", 64, actions);
    for (TFlowPanel* panel :
         {VehicleNamePanel, ProjectNamePanel, ImageNamePanel, AddImagePanel, RemoveImagePanel, DeleteInstallPanel})
        actionLayout->addWidget(panel);
    actionScroll->setWidget(actions);
    upper->addWidget(actionScroll);
    viewLayout->addLayout(upper, 1);
    auto* thumbnailsHeader = new THeaderPanel("ThumbnailsHeader", "Thumbnails", viewSheet_);
    viewLayout->addWidget(thumbnailsHeader);
    ThumbnailStrip = new QListWidget(viewSheet_);
    ThumbnailStrip->setObjectName("ThumbnailStrip");
    ThumbnailStrip->setViewMode(QListView::IconMode);
    ThumbnailStrip->setFlow(QListView::LeftToRight);
    ThumbnailStrip->setWrapping(false);
    ThumbnailStrip->setIconSize(QSize(64, 64));
    ThumbnailStrip->setFixedHeight(97);
    ThumbnailStrip->setMovement(QListView::Static);
    viewLayout->addWidget(ThumbnailStrip);
    pages_->addWidget(viewSheet_);
    pages_->setCurrentWidget(manageSheet_);

    connect(CreateProjectLink, &TFlowPanel::Clicked, this, [this] { CreateProjectLinkClick(); });
    connect(ProjectNamePanel, &TFlowPanel::Clicked, this, [this] { ProjectNamePanelClick(); });
    connect(ImageNamePanel, &TFlowPanel::Clicked, this, [this] { ImageNamePanelClick(); });
    connect(AddImagePanel, &TFlowPanel::Clicked, this, [this] { AddImagePanelClick(); });
    connect(RemoveImagePanel, &TFlowPanel::Clicked, this, [this] { RemoveImagePanelClick(); });
    connect(DeleteInstallPanel, &TFlowPanel::Clicked, this, [this] { DeleteInstallPanelClick(); });
    // itemClicked comes from the user's clicks and not from setCurrentRow, so ChoosePicture can
    // move the current row without coming back through this handler. The item's UserRole holds its
    // index in files_.
    connect(ThumbnailStrip, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ThumbnailStripImageClick(item->data(Qt::UserRole).toInt()); });
}

// Defined here because deleting the unique_ptr members needs the complete receiver and worker
// types.
TInstallsBase::~TInstallsBase() = default;

bool TInstallsBase::ViewSheetActive() const { return pages_->currentWidget() == viewSheet_; }

// The queue is checked as well as the workers: between two thumbnails neither worker need be busy
// although files still wait in pending_.
bool TInstallsBase::PicturesLoading() const {
    return !pending_.empty() || thumbnailWork_->Busy() || imageWork_->Busy();
}

// Does nothing without a dispatcher. The change record lives on this stack frame, so a listener
// has to copy whatever it wants to keep, as InstallChanged does with the path. The page's own
// receiver is passed along with the message.
void TInstallsBase::Broadcast(std::int32_t msg, const std::string& path, const std::string& name,
                              const std::string& description) {
    ThvMessageDispatcher* dispatcher = AppMessageDispatcher();
    if (!dispatcher)
        return;
    TInstallChange change;
    change.Description = description;
    change.Name = name;
    change.Path = path;
    dispatcher->Broadcast(msg, &change, installReceiver_.get());
}

// ---------------------------------------------------------------------------
// Manage sheet

void TInstallsBase::ShowProjects(const std::string& vehicleFolder) {
    // The trailing slash is an invariant of folder_: other methods append project and file names
    // to it directly.
    folder_ = paths::IncludeTrailingSlash(vehicleFolder);
    pages_->setCurrentWidget(manageSheet_);
    ListProjects(folder_);
}

// Rebuilds the project panels from the subfolders on disk. The old panels are deleted before the
// folder is checked, so a folder that is gone leaves just the create link.
void TInstallsBase::ListProjects(const std::string& vehicleFolder) {
    const TLockUpdateScope lock;
    for (TFlowPanel* panel : projectPanels_)
        delete panel;
    projectPanels_.clear();
    if (!FolderExists(vehicleFolder))
        return;
    std::vector<std::string> names = ListSubfolders(vehicleFolder);
    // Compares upper-cased names so that "alpha" comes before "Beta"; a plain comparison would put
    // all capitals first.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return UpperCaseAscii(a) < UpperCaseAscii(b); });
    const std::string base = paths::IncludeTrailingSlash(vehicleFolder);
    for (const std::string& name : names) {
        auto* panel = new TFlowPanel("ProjectPanel", projectHolderPanel_);
        panel->SetImage(Images(48), 38);
        panel->SetTitle(Q(name));
        panel->SetCaption(Q("Date Modified: " + FileDate(base + name) + "\r\n" +
                            DescriptionOrWhy(base + name + "/" + kProjectDescriptionFileName)));
        panel->SetLink(true);
        panel->setFixedHeight(64);
        projectHolderPanel_->layout()->addWidget(panel);
        // The panel itself is captured and its title read on the click, so the title has to stay
        // the exact folder name.
        connect(panel, &TFlowPanel::Clicked, this, [this, panel] { OpenProjectPanel(panel); });
        projectPanels_.push_back(panel);
    }
}

// Works while folder_ is still the vehicle folder. ShowProject then changes folder_ to the
// project, so ShowProjects has to run again before the panels are used once more.
void TInstallsBase::OpenProjectPanel(TFlowPanel* panel) { ShowProject(folder_ + S(panel->Title())); }

void TInstallsBase::CreateProjectLinkClick() {
    TInstallDescriptionForm dialog(this);
    dialog.SetBaseFolder(folder_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::string folder;
    try {
        folder = CreateProject(dialog.BaseFolder(), dialog.Name(), dialog.Description());
    } catch (const std::exception& error) {
        ShowFailure(error, this);
        return;
    }
    // Sent after the folder exists on disk and before the page turns to it. The path is the one
    // CreateProject returned, not one put together from the dialog.
    Broadcast(kInstallProjectCreated, folder, dialog.Name(), dialog.Description());
    ShowProject(folder);
}

// ---------------------------------------------------------------------------
// View sheet

void TInstallsBase::FillStrip(std::vector<std::string> files, std::optional<std::string> chosen, bool reuse) {
    // Restarts the strip with the given files. chosen has three meanings: no value chooses
    // nothing, an empty string chooses the first file that reads as a picture, and a path chooses
    // that file, or the last picture if it never turns up. With reuse, thumbnails already in the
    // strip are not decoded again. The running read is cancelled first, since its result would
    // otherwise land in the new strip.
    thumbnailWork_->Cancel();
    known_.clear();
    // Swapping moves the finished thumbnails into known_ and leaves thumbnails_ to be filled
    // again. Without reuse the files are read afresh, even if their paths are the same as before.
    if (reuse)
        known_.swap(thumbnails_);
    thumbnails_.clear();
    ThumbnailStrip->clear();
    files_.clear();
    itemIndex_ = -1;
    // listed_ keeps every file asked for, while files_ gets just those that turned out to be
    // pictures. Later refills start from listed_, so files still waiting in pending_ are not lost.
    listed_ = files;
    pending_.assign(files.begin(), files.end());
    choosing_ = std::move(chosen);
    LoadNextThumbnail();
}

// Works through pending_ from the front and starts at most one read; its completion adds the
// thumbnail and calls this method again. Reading one after another keeps the strip in the order of
// the list, however long each file takes.
void TInstallsBase::LoadNextThumbnail() {
    // Thumbnails shown before go in at once, in the strip's order.
    while (!pending_.empty()) {
        const auto known = known_.find(pending_.front());
        if (known == known_.end())
            break;
        AddThumbnail(known->first, known->second);
        pending_.pop_front();
    }
    if (pending_.empty()) {
        known_.clear();
        // The file to choose was no picture: the last one is chosen.
        if (itemIndex_ < 0 && choosing_ && !files_.empty())
            ChoosePicture(static_cast<int>(files_.size()) - 1);
        return;
    }
    const std::string file = pending_.front();
    pending_.pop_front();
    // The reading step captures a copy of the path and not this, so it touches no member while it
    // runs in the background. The completion step changes widgets and therefore has to run on the
    // GUI thread.
    thumbnailWork_->Start(
        [file](const std::stop_token& stop) { return ReadShopPictureFile(Q(file), QSize(kThumbnailWidth, 0), stop); },
        [this, file](const QImage& thumbnail) {
            AddThumbnail(file, thumbnail);
            LoadNextThumbnail();
        });
}

void TInstallsBase::AddThumbnail(const std::string& file, const QImage& thumbnail) {
    // Only what reads as a picture stays in the strip.
    if (thumbnail.isNull())
        return;
    // A file that failed to read is not stored here, so the next refill tries it again.
    thumbnails_[file] = thumbnail;
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail)), CellText(Q(NameWithoutExtension(file))));
    // The index is taken before the push, so it equals both the item's row and its place in
    // files_: with two pictures present, the third gets 2. Clicks and ChoosePicture rely on the
    // two staying in step.
    item->setData(Qt::UserRole, static_cast<int>(files_.size()));
    ThumbnailStrip->addItem(item);
    files_.push_back(file);
    // The test for no choice yet protects the user: a thumbnail clicked while others are still
    // loading is not replaced when the awaited file arrives.
    if (itemIndex_ < 0 && choosing_ && (choosing_->empty() || SamePath(file, *choosing_)))
        ChoosePicture(static_cast<int>(files_.size()) - 1);
}

// The index must be valid in files_ and set before UpdateDetails, which shows the picture it
// points to.
void TInstallsBase::ChoosePicture(int index) {
    itemIndex_ = index;
    ThumbnailStrip->setCurrentRow(index);
    UpdateDetails();
}

// Returns a copy, so the path outlives the clearing of files_ in FillStrip. Callers take it before
// they refill the strip.
std::optional<std::string> TInstallsBase::ChosenFile() const {
    if (itemIndex_ < 0 || itemIndex_ >= static_cast<int>(files_.size()))
        return std::nullopt;
    return files_[static_cast<size_t>(itemIndex_)];
}

// Follows a renamed project folder without decoding the pictures again: every stored path keeps
// its file name and gets the new folder, so "/v/Old/a.jpg" with "/v/New/" becomes "/v/New/a.jpg".
// newFolder must end with a slash, and folder_ must already be the new one, because the refill can
// choose a picture and update the details at once.
void TInstallsBase::MoveStripTo(const std::string& newFolder) {
    const auto moved = [&](const std::string& file) { return newFolder + LastPathComponent(file); };
    std::vector<std::string> files;
    for (const std::string& file : listed_)
        files.push_back(moved(file));
    std::map<std::string, QImage> thumbnails;
    for (const auto& [file, thumbnail] : thumbnails_)
        thumbnails[moved(file)] = thumbnail;
    // The thumbnails need their new keys before FillStrip, which looks them up by the new paths.
    thumbnails_.swap(thumbnails);
    std::optional<std::string> chosen = ChosenFile();
    if (chosen)
        chosen = moved(*chosen);
    // Keeping imageFile_ in step lets ShowImageDetails see that the large picture is unchanged and
    // leave it on screen.
    if (!imageFile_.empty())
        imageFile_ = moved(imageFile_);
    // If no picture is chosen yet, the choice still being waited for is passed on.
    FillStrip(std::move(files), chosen ? chosen : choosing_, true);
}

void TInstallsBase::ShowProject(const std::string& projectFolder) {
    const TLockUpdateScope lock;
    const TWaitScope wait;
    std::vector<std::string> files;
    if (FolderExists(projectFolder))
        for (const std::string& name : ListFiles(projectFolder))
            files.push_back(paths::IncludeTrailingSlash(projectFolder) + name);
    imageFile_.clear();
    // The empty string asks for the first picture. Without reuse no thumbnail goes in from the old
    // strip, so no details are drawn before folder_ is set on the next line.
    FillStrip(std::move(files), std::string(), false);
    folder_ = paths::IncludeTrailingSlash(projectFolder);
    // Nothing is chosen at this point, so this shows the project's name and clears the previous
    // project's picture. The image details follow when the first thumbnail arrives.
    UpdateDetails();
    pages_->setCurrentWidget(viewSheet_);
    if (installCategories_)
        SelectFolderNode(installCategories_->GetProjectFolderNodes(), folder_);
}

void TInstallsBase::UpdateDetails() {
    const TLockUpdateScope lock;
    ShowProjectDetails();
    ShowImageDetails();
    FullImage->setEnabled(itemIndex_ >= 0);
}

void TInstallsBase::ShowProjectDetails() {
    VehicleNamePanel->SetCaption(Q(LastPathComponent(ContainingFolder(folder_))));
    ProjectNamePanel->SetTitle(Q(LastPathComponent(folder_)));
    ProjectNamePanel->SetCaption(Q(DescriptionOrWhy(folder_ + kProjectDescriptionFileName)));
}

// Shows the chosen picture's name, description and large image. With nothing chosen it cancels the
// running read too, or a late result would fill the label again, and forgets imageFile_ so that
// choosing the same file later loads it anew.
void TInstallsBase::ShowImageDetails() {
    if (itemIndex_ < 0 || files_.empty()) {
        ImageNamePanel->SetTitle("No Image Selected");
        ImageNamePanel->SetCaption(QString());
        ImageNamePanel->setEnabled(false);
        imageWork_->Cancel();
        imageFile_.clear();
        FullImage->clear();
        return;
    }
    const std::string& file = files_[static_cast<size_t>(itemIndex_)];
    ImageNamePanel->SetTitle(Q(NameWithoutExtension(file)));
    ImageNamePanel->SetCaption(Q(DescriptionOrWhy(file + ".txt")));
    ImageNamePanel->setEnabled(true);
    // Before layout the label can be tiny, so each side is raised to at least 64: 1x1 becomes
    // 64x64, and 600x40 becomes 600x64.
    const QSize room = FullImage->size().expandedTo(QSize(kThumbnailWidth, kThumbnailWidth));
    // The name and description above are refreshed on each call, but the picture is read again
    // just when the file or the available size differs. This spares a blank label and a new decode
    // after edits of text.
    if (file == imageFile_ && room == imageRoom_)
        return;
    imageFile_ = file;
    imageRoom_ = room;
    // Empty until the picture arrives, decoded at the size it is shown.
    FullImage->clear();
    imageWork_->Start(
        [file, room](const std::stop_token& stop) {
            const QImage picture = ReadShopPictureFile(Q(file), room, stop);
            // Fits the picture into the room with its proportions kept: 800x600 in 400x400 becomes
            // 400x300, and a smaller picture is enlarged in the same way. A null picture is passed
            // on unscaled and empties the label.
            return picture.isNull() ? picture : picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        },
        [this](const QImage& picture) {
            FullImage->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
        });
}

// The click has already moved the strip's current row, so just the index and the details follow.
void TInstallsBase::ThumbnailStripImageClick(int index) {
    if (index < 0 || index >= static_cast<int>(files_.size()))
        return;
    itemIndex_ = index;
    UpdateDetails();
}

void TInstallsBase::FullImageClick() {
    if (itemIndex_ >= 0)
        ShowInAppPreview(files_[static_cast<size_t>(itemIndex_)]);
}

// Renames the project folder if the name changed and writes its description. The old path is built
// before the dialog because listeners know the project by it.
void TInstallsBase::ProjectNamePanelClick() {
    const std::string oldName = S(ProjectNamePanel->Title());
    const std::string vehicleFolder = ContainingFolder(folder_);
    const std::string oldPath = vehicleFolder + oldName + "/";
    TInstallDescriptionForm dialog(this);
    dialog.SetBaseFolder(vehicleFolder);
    dialog.SetCurrentName(oldName);
    dialog.SetDescription(S(ProjectNamePanel->Caption()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string newName = dialog.Name();
    const std::string newFolder = vehicleFolder + newName + "/";
    // Tells the handler below how far the work got. If the rename failed, nothing has changed and
    // the method stops; if it succeeded, folder_ and the strip must follow even when the
    // description could not be written, as the old paths are gone.
    bool renamed = false;
    std::string description = dialog.Description();
    try {
        if (newName != oldName) {
            RenameEntry(vehicleFolder + oldName, vehicleFolder + newName);
            renamed = true;
        }
        WriteDescription(newFolder + kProjectDescriptionFileName, description);
    } catch (const std::exception& error) {
        ShowFailure(error, this);
        if (!renamed)
            return;
        // The folder has its new name; the description stayed as it was.
        description = ReadDescription(newFolder + kProjectDescriptionFileName);
    }
    // Must come before MoveStripTo, which may update the details from folder_.
    folder_ = newFolder;
    MoveStripTo(newFolder);
    UpdateDetails();
    // Sends the old path together with the new name. For an edited image it is the other way
    // round: that message carries the new path.
    Broadcast(kInstallProjectEdited, oldPath, newName, description);
}

void TInstallsBase::ImageNamePanelClick() {
    if (itemIndex_ < 0)
        return;
    std::string fileName = LastPathComponent(files_[static_cast<size_t>(itemIndex_)]);
    const std::string oldName = S(ImageNamePanel->Title());
    TImageDescriptionForm dialog(this);
    dialog.SetBaseFolder(folder_);
    dialog.SetCurrentName(oldName);
    dialog.SetDescription(S(ImageNamePanel->Caption()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string newName = dialog.Name();
    try {
        if (newName != oldName) {
            // A copy, not a reference: the element of files_ is overwritten below while the old
            // path is still needed to find the other entries.
            const std::string oldPath = files_[static_cast<size_t>(itemIndex_)];
            fileName = RenameImage(folder_, fileName, newName);
            const std::string newPath = folder_ + fileName;
            // The path is held in files_, listed_, thumbnails_ and imageFile_, and all are changed
            // in place. The strip therefore needs no refill, the picture keeps its position, and
            // the large image is not read again.
            files_[static_cast<size_t>(itemIndex_)] = newPath;
            std::replace(listed_.begin(), listed_.end(), oldPath, newPath);
            // Taking the node out of the map allows its key to change while the thumbnail stays
            // where it is.
            if (auto thumbnail = thumbnails_.extract(oldPath)) {
                thumbnail.key() = newPath;
                thumbnails_.insert(std::move(thumbnail));
            }
            if (imageFile_ == oldPath)
                imageFile_ = newPath;
        }
        // The description file is named after the full file name, extension included: "a.jpg" has
        // "a.jpg.txt". fileName is the new name by now if the image was renamed.
        WriteDescription(folder_ + fileName + ".txt", dialog.Description());
    } catch (const std::exception& error) {
        ShowFailure(error, this);
        return;
    }
    if (QListWidgetItem* item = ThumbnailStrip->item(itemIndex_))
        item->setText(Q(newName));
    UpdateDetails();
    Broadcast(kInstallImageEdited, folder_ + fileName, newName, dialog.Description());
}

void TInstallsBase::AddImagePanelClick() {
    const std::string folder = PictureDialogFolder(AppSettings() ? AppSettings()->ReadString("ImagePath", "") : "");
    const QString picked = QFileDialog::getOpenFileName(
        this, "Open", Q(folder),
        "Jpeg Images (*.jpg *.jpeg);;Compuser Gif Images (*.gif);;Portable Network Graphics (*.png);;Windows Bitmaps "
        "(*.bmp);;All Images (*.jpg *.jpeg *.gif *.png *.bmp)");
    if (picked.isEmpty())
        return;
    // Remembers the folder as soon as a file is picked, even if the description dialog is
    // cancelled afterwards.
    if (TkbxSettings* settings = AppSettings())
        settings->WriteString("ImagePath", ContainingFolder(S(picked)));
    AddImage(S(picked));
}

void TInstallsBase::AddImage(const std::string& source) {
    TImageDescriptionForm dialog(this);
    dialog.SetBaseFolder(folder_);
    dialog.NameEdit->setText(Q(NameWithoutExtension(source)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::string target;
    try {
        // The namespace is needed because the member of the same name would otherwise hide the
        // free function.
        target = torvane::AddImage(folder_, source, dialog.Name(), dialog.Description());
    } catch (const std::exception& error) {
        ShowFailure(error, this);
        return;
    }
    // Starts from listed_ and not files_, so that pictures still waiting to be read stay in the
    // strip. The new file goes last and is chosen once its thumbnail arrives.
    std::vector<std::string> files = listed_;
    files.push_back(target);
    FillStrip(std::move(files), target, true);
    UpdateDetails();
    Broadcast(kInstallImageAdded, target, dialog.Name(), dialog.Description());
}

void TInstallsBase::RemoveImagePanelClick() {
    if (itemIndex_ < 0)
        return;
    if (MessageDlg("Are you sure you want to remove the currently selected image?", TMsgDlgType::mtConfirmation,
                   tcbYes | tcbNo, this) != mrYes)
        return;
    // Copied because RemoveImagePath refills the strip and clears files_, while the broadcast
    // still needs the path.
    const std::string path = files_[static_cast<size_t>(itemIndex_)];
    try {
        RemoveImage(path);
    } catch (const std::exception& error) {
        ShowFailure(error, this);
        return;
    }
    RemoveImagePath(path);
    Broadcast(kInstallImageRemoved, path, std::string(), std::string());
}

// Takes a file out of the strip without touching the disk; it serves both the user's removal and a
// removal reported by a message. A path that is not listed leaves everything as it is.
void TInstallsBase::RemoveImagePath(const std::string& path) {
    const auto same = [&path](const std::string& file) { return SamePath(file, path); };
    if (std::none_of(listed_.begin(), listed_.end(), same))
        return;
    std::vector<std::string> files = listed_;
    files.erase(std::remove_if(files.begin(), files.end(), same), files.end());
    // Another chosen picture stays so; in place of the one removed, the
    // picture after it is chosen, or the one before at the end.
    std::optional<std::string> chosen = ChosenFile();
    // Nothing is chosen yet, so the choice being waited for is kept.
    if (!chosen) {
        chosen = choosing_;
    } else if (same(*chosen)) {
        std::vector<std::string> shown = files_;
        shown.erase(std::remove_if(shown.begin(), shown.end(), same), shown.end());
        // With a, b, c and b chosen, itemIndex_ is 1; a, c remain and min(1, 1) gives c, the
        // picture after it. With c chosen, min(2, 1) gives b, the one before.
        chosen = shown.empty() ? std::optional<std::string>()
                               : shown[static_cast<size_t>(std::min(itemIndex_, static_cast<int>(shown.size()) - 1))];
    }
    FillStrip(std::move(files), chosen, true);
    UpdateDetails();
}

// Tries the trash first and deletes for good just after a second question. Returns true if the
// folder was moved or deleted; failures are reported here, so the caller need not. The folder must
// not be empty, since its last character is read.
bool TInstallsBase::DeleteProjectFolder(const std::string& folder) {
    // Drops one trailing slash, so "/v/p/" becomes "/v/p".
    const std::string plain = folder.substr(0, folder.size() - (folder.back() == '/' ? 1 : 0));
    const TTrashResult trashed = TryMoveToTrash(plain);
    if (trashed == TTrashResult::Moved)
        return true;
    const QString path = Q(plain);
    // A failed move or a folder that no longer exists ends here; the offer to delete permanently
    // is left for the remaining case, where the trash cannot take the folder.
    if (trashed == TTrashResult::Failed || !QFileInfo::exists(path)) {
        ShowError("The custom installation project \"" + folder + "\" could not be moved to the trash.", this);
        return false;
    }
    if (MessageDlg("The custom installation project cannot be moved to the trash. Do you want to delete it "
                   "permanently?",
                   TMsgDlgType::mtConfirmation, tcbYes | tcbNo, this) != mrYes)
        return false;
    if (QDir(path).removeRecursively())
        return true;
    ShowError("The custom installation project \"" + folder + "\" could not be deleted.", this);
    return false;
}

void TInstallsBase::DeleteInstallPanelClick() {
    if (MessageDlg("Are you sure you want to delete the currently selected custom installation project?",
                   TMsgDlgType::mtConfirmation, tcbYes | tcbNo, this) != mrYes)
        return;
    // A refusal or failure was already handled inside, so there is no further message and nothing
    // is broadcast.
    if (!DeleteProjectFolder(folder_))
        return;
    Broadcast(kInstallProjectDeleted, folder_, std::string(), std::string());
}

// Applies changes announced by messages. The range test comes before the cast because other
// messages may carry data of another type; it relies on the project and image messages having
// consecutive numbers, with the image ones from kInstallImageAdded on.
void TInstallsBase::InstallChanged(std::int32_t msg, void* data) {
    if (!data || msg < kInstallProjectCreated || msg > kInstallImageEdited)
        return;
    const auto& change = *static_cast<const TInstallChange*>(data);
    if (msg >= kInstallImageAdded) {
        // Image messages matter just when the picture lies directly in the folder shown.
        if (!SamePath(ContainingFolder(change.Path), folder_))
            return;
        if (msg == kInstallImageAdded) {
            std::vector<std::string> files = listed_;
            files.push_back(change.Path);
            // The user's current picture stays chosen, unlike in AddImage, where the new one is
            // chosen.
            const std::optional<std::string> chosen = ChosenFile();
            FillStrip(std::move(files), chosen ? chosen : choosing_, true);
        } else if (msg == kInstallImageRemoved) {
            RemoveImagePath(change.Path);
        } else if (itemIndex_ >= 0 && SamePath(files_[static_cast<size_t>(itemIndex_)], change.Path)) {
            // Reads the name and description again; the large picture stays, as its path and size
            // are the same.
            UpdateDetails();
        }
        return;
    }
    if (SamePath(change.Path, folder_))
        ListProjects(change.Path);
}

} // namespace torvane
