#include "fInstallsBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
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
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

TImageList* Images(int size) { return size == 48 ? ShellImages(48) : ShellImages(32); }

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

std::string FileDate(const std::string& path) {
    return S(QLocale().toString(QFileInfo(Q(path)).lastModified().date(), QLocale::ShortFormat));
}

} // namespace

TInstallsBase::TInstallsBase(QWidget* owner)
    : TBasePage(owner), FInstallReceiver(std::make_unique<ThvMessageReceiver>()) {
    setObjectName("InstallsBase");
    ListenToApplication(*FInstallReceiver,
                        [this](std::int32_t msg, void* data, ThvMessageReceiver*) { InstallChanged(msg, data); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPages = new QStackedWidget(this);
    FPages->setObjectName("PageControl");
    layout->addWidget(FPages);

    // Manage: the projects of a vehicle folder.
    FManageSheet = new QWidget;
    FManageSheet->setObjectName("ManageSheet");
    auto* manageLayout = new QVBoxLayout(FManageSheet);
    manageLayout->setContentsMargins(0, 0, 0, 0);
    auto* manageScroll = new QScrollArea(FManageSheet);
    manageScroll->setWidgetResizable(true);
    manageScroll->setFrameShape(QFrame::NoFrame);
    FProjectHolderPanel = new QWidget;
    FProjectHolderPanel->setObjectName("ProjectHolderPanel");
    auto* holder = new QVBoxLayout(FProjectHolderPanel);
    holder->setAlignment(Qt::AlignTop);
    CreateProjectLink = new TFlowPanel("CreateProjectLink", FProjectHolderPanel);
    CreateProjectLink->SetTitle("Create New Custom Installation");
    CreateProjectLink->SetCaption("Click here to create a new custom installation folder.  Within this new folder you "
                                  "can add images of your custom installation.  You can also title your images and add "
                                  "descriptive text.");
    CreateProjectLink->SetImage(Images(48), 65);
    CreateProjectLink->SetLink(true);
    holder->addWidget(CreateProjectLink);
    manageScroll->setWidget(FProjectHolderPanel);
    manageLayout->addWidget(manageScroll);
    FPages->addWidget(FManageSheet);

    // View: one project's pictures.
    FViewSheet = new QWidget;
    FViewSheet->setObjectName("ViewSheet");
    auto* viewLayout = new QVBoxLayout(FViewSheet);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    auto* upper = new QHBoxLayout;
    auto* fullHolder = new QWidget(FViewSheet);
    fullHolder->setObjectName("FullImageHolder");
    auto* fullLayout = new QVBoxLayout(fullHolder);
    fullLayout->setContentsMargins(8, 8, 8, 8);
    FullImage = new QLabel(fullHolder);
    FullImage->setObjectName("FullImage");
    FullImage->setAlignment(Qt::AlignCenter);
    FullImage->setMinimumSize(1, 1);
    FullImage->setCursor(Qt::PointingHandCursor);
    fullLayout->addWidget(FullImage);
    upper->addWidget(fullHolder, 1);
    auto* actionScroll = new QScrollArea(FViewSheet);
    actionScroll->setFixedWidth(204);
    actionScroll->setWidgetResizable(true);
    actionScroll->setFrameShape(QFrame::NoFrame);
    auto* actions = new QWidget;
    actions->setObjectName("ActionHolderPanel");
    auto* actionLayout = new QVBoxLayout(actions);
    actionLayout->setAlignment(Qt::AlignTop);
    VehicleNamePanel = MakePanel("VehicleNamePanel", QString(), QString(), 60, actions);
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
    auto* thumbnailsHeader = new THeaderPanel("ThumbnailsHeader", "Thumbnails", FViewSheet);
    viewLayout->addWidget(thumbnailsHeader);
    ThumbnailStrip = new QListWidget(FViewSheet);
    ThumbnailStrip->setObjectName("ThumbnailStrip");
    ThumbnailStrip->setViewMode(QListView::IconMode);
    ThumbnailStrip->setFlow(QListView::LeftToRight);
    ThumbnailStrip->setWrapping(false);
    ThumbnailStrip->setIconSize(QSize(64, 64));
    ThumbnailStrip->setFixedHeight(97);
    ThumbnailStrip->setMovement(QListView::Static);
    viewLayout->addWidget(ThumbnailStrip);
    FPages->addWidget(FViewSheet);
    FPages->setCurrentWidget(FManageSheet);

    connect(CreateProjectLink, &TFlowPanel::Clicked, this, [this] { CreateProjectLinkClick(); });
    connect(ProjectNamePanel, &TFlowPanel::Clicked, this, [this] { ProjectNamePanelClick(); });
    connect(ImageNamePanel, &TFlowPanel::Clicked, this, [this] { ImageNamePanelClick(); });
    connect(AddImagePanel, &TFlowPanel::Clicked, this, [this] { AddImagePanelClick(); });
    connect(RemoveImagePanel, &TFlowPanel::Clicked, this, [this] { RemoveImagePanelClick(); });
    connect(DeleteInstallPanel, &TFlowPanel::Clicked, this, [this] { DeleteInstallPanelClick(); });
    connect(ThumbnailStrip, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ThumbnailStripImageClick(item->data(Qt::UserRole).toInt()); });
}

TInstallsBase::~TInstallsBase() = default;

bool TInstallsBase::ViewSheetActive() const { return FPages->currentWidget() == FViewSheet; }

void TInstallsBase::Broadcast(std::int32_t msg, const std::string& path, const std::string& name,
                              const std::string& description) {
    ThvMessageDispatcher* dispatcher = AppMessageDispatcher();
    if (!dispatcher)
        return;
    TInstallChange change;
    change.Description = description;
    change.Name = name;
    change.Path = path;
    dispatcher->Broadcast(msg, &change, FInstallReceiver.get());
}

// ---------------------------------------------------------------------------
// Manage sheet

void TInstallsBase::ShowProjects(const std::string& vehicleFolder) {
    FFolder = paths::IncludeTrailingSlash(vehicleFolder);
    FPages->setCurrentWidget(FManageSheet);
    ListProjects(FFolder);
}

void TInstallsBase::ListProjects(const std::string& vehicleFolder) {
    const TLockUpdateScope lock;
    for (TFlowPanel* panel : FProjectPanels)
        delete panel;
    FProjectPanels.clear();
    if (!FolderExists(vehicleFolder))
        return;
    std::vector<std::string> names = ListSubfolders(vehicleFolder);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return UpperCaseAscii(a) < UpperCaseAscii(b); });
    const std::string base = paths::IncludeTrailingSlash(vehicleFolder);
    for (const std::string& name : names) {
        auto* panel = new TFlowPanel("ProjectPanel", FProjectHolderPanel);
        panel->SetImage(Images(48), 38);
        panel->SetTitle(Q(name));
        panel->SetCaption(Q("Date Modified: " + FileDate(base + name) + "\r\n" +
                            DescriptionToShow(base + name + "/" + kProjectDescriptionFileName)));
        panel->SetLink(true);
        panel->setFixedHeight(64);
        FProjectHolderPanel->layout()->addWidget(panel);
        connect(panel, &TFlowPanel::Clicked, this, [this, panel] { OpenProjectPanel(panel); });
        FProjectPanels.push_back(panel);
    }
}

void TInstallsBase::OpenProjectPanel(TFlowPanel* panel) { ShowProject(FFolder + S(panel->Title())); }

void TInstallsBase::CreateProjectLinkClick() {
    TInstallDescriptionForm dialog(this);
    dialog.SetBaseFolder(FFolder);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::string folder;
    try {
        folder = CreateProject(dialog.BaseFolder(), dialog.Name(), dialog.Description());
    } catch (const std::exception& error) {
        ShowFailure(error, this);
        return;
    }
    Broadcast(kInstallProjectCreated, folder, dialog.Name(), dialog.Description());
    ShowProject(folder);
}

// ---------------------------------------------------------------------------
// View sheet

void TInstallsBase::FillStrip(std::vector<std::string> files, int itemIndex) {
    ThumbnailStrip->clear();
    FFiles.clear();
    // Only what loads as a picture stays in the strip.
    for (std::string& file : files) {
        QImageReader reader(Q(file));
        if (!reader.canRead())
            continue;
        reader.setScaledSize(QSize(64, 64 * reader.size().height() / std::max(1, reader.size().width())));
        const QImage thumbnail = reader.read();
        if (thumbnail.isNull())
            continue;
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail)), Q(NameWithoutExtension(file)));
        item->setData(Qt::UserRole, static_cast<int>(FFiles.size()));
        ThumbnailStrip->addItem(item);
        FFiles.push_back(std::move(file));
    }
    FItemIndex = FFiles.empty() ? -1 : std::clamp(itemIndex, -1, static_cast<int>(FFiles.size()) - 1);
    if (FItemIndex >= 0)
        ThumbnailStrip->setCurrentRow(FItemIndex);
}

void TInstallsBase::ShowProject(const std::string& projectFolder) {
    const TLockUpdateScope lock;
    const TWaitScope wait;
    std::vector<std::string> files;
    if (FolderExists(projectFolder))
        for (const std::string& name : ListFiles(projectFolder))
            files.push_back(paths::IncludeTrailingSlash(projectFolder) + name);
    FillStrip(std::move(files), 0);
    FFolder = paths::IncludeTrailingSlash(projectFolder);
    UpdateDetails();
    FPages->setCurrentWidget(FViewSheet);
    if (InstallCategories)
        SelectFolderNode(InstallCategories->GetProjectFolderNodes(), FFolder);
}

void TInstallsBase::UpdateDetails() {
    const TLockUpdateScope lock;
    ShowProjectDetails();
    ShowImageDetails();
    FullImage->setEnabled(FItemIndex >= 0);
}

void TInstallsBase::ShowProjectDetails() {
    VehicleNamePanel->SetCaption(Q(LastPathComponent(ContainingFolder(FFolder))));
    ProjectNamePanel->SetTitle(Q(LastPathComponent(FFolder)));
    ProjectNamePanel->SetCaption(Q(DescriptionToShow(FFolder + kProjectDescriptionFileName)));
}

void TInstallsBase::ShowImageDetails() {
    if (FItemIndex < 0 || FFiles.empty()) {
        ImageNamePanel->SetTitle("No Image Selected");
        ImageNamePanel->SetCaption(QString());
        ImageNamePanel->setEnabled(false);
        FullImage->clear();
        return;
    }
    const std::string& file = FFiles[static_cast<size_t>(FItemIndex)];
    ImageNamePanel->SetTitle(Q(NameWithoutExtension(file)));
    ImageNamePanel->SetCaption(Q(DescriptionToShow(file + ".txt")));
    ImageNamePanel->setEnabled(true);
    const QPixmap picture(Q(file));
    const QSize room = FullImage->size().expandedTo(QSize(64, 64));
    FullImage->setPixmap(picture.isNull() ? QPixmap()
                                          : picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TInstallsBase::ThumbnailStripImageClick(int index) {
    if (index < 0 || index >= static_cast<int>(FFiles.size()))
        return;
    FItemIndex = index;
    UpdateDetails();
}

void TInstallsBase::FullImageClick() {
    if (FItemIndex >= 0)
        ShowInAppPreview(FFiles[static_cast<size_t>(FItemIndex)]);
}

void TInstallsBase::ProjectNamePanelClick() {
    const std::string oldName = S(ProjectNamePanel->Title());
    const std::string vehicleFolder = ContainingFolder(FFolder);
    const std::string oldPath = vehicleFolder + oldName + "/";
    TInstallDescriptionForm dialog(this);
    dialog.SetBaseFolder(vehicleFolder);
    dialog.SetCurrentName(oldName);
    dialog.SetDescription(S(ProjectNamePanel->Caption()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string newName = dialog.Name();
    const std::string newFolder = vehicleFolder + newName + "/";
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
        description = FileToString(newFolder + kProjectDescriptionFileName);
    }
    for (std::string& file : FFiles)
        file = newFolder + LastPathComponent(file);
    FFolder = newFolder;
    UpdateDetails();
    Broadcast(kInstallProjectEdited, oldPath, newName, description);
}

void TInstallsBase::ImageNamePanelClick() {
    if (FItemIndex < 0)
        return;
    std::string fileName = LastPathComponent(FFiles[static_cast<size_t>(FItemIndex)]);
    const std::string oldName = S(ImageNamePanel->Title());
    TImageDescriptionForm dialog(this);
    dialog.SetBaseFolder(FFolder);
    dialog.SetCurrentName(oldName);
    dialog.SetDescription(S(ImageNamePanel->Caption()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string newName = dialog.Name();
    try {
        if (newName != oldName) {
            fileName = RenameImage(FFolder, fileName, newName);
            FFiles[static_cast<size_t>(FItemIndex)] = FFolder + fileName;
        }
        WriteDescription(FFolder + fileName + ".txt", dialog.Description());
    } catch (const std::exception& error) {
        ShowFailure(error, this);
        return;
    }
    if (QListWidgetItem* item = ThumbnailStrip->item(FItemIndex))
        item->setText(Q(newName));
    UpdateDetails();
    Broadcast(kInstallImageEdited, FFolder + fileName, newName, dialog.Description());
}

void TInstallsBase::AddImagePanelClick() {
    const std::string folder = PictureDialogFolder(AppSettings() ? AppSettings()->ReadString("ImagePath", "") : "");
    const QString picked = QFileDialog::getOpenFileName(
        this, "Open", Q(folder),
        "Jpeg Images (*.jpg *.jpeg);;Compuser Gif Images (*.gif);;Portable Network Graphics (*.png);;Windows Bitmaps "
        "(*.bmp);;All Images (*.jpg *.jpeg *.gif *.png *.bmp)");
    if (picked.isEmpty())
        return;
    if (TkbxSettings* settings = AppSettings())
        settings->WriteString("ImagePath", ContainingFolder(S(picked)));
    AddImage(S(picked));
}

void TInstallsBase::AddImage(const std::string& source) {
    TImageDescriptionForm dialog(this);
    dialog.SetBaseFolder(FFolder);
    dialog.NameEdit->setText(Q(NameWithoutExtension(source)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::string target;
    try {
        target = torvane::AddImage(FFolder, source, dialog.Name(), dialog.Description());
    } catch (const std::exception& error) {
        ShowFailure(error, this);
        return;
    }
    std::vector<std::string> files = FFiles;
    files.push_back(target);
    FillStrip(std::move(files), static_cast<int>(FFiles.size()));
    UpdateDetails();
    Broadcast(kInstallImageAdded, target, dialog.Name(), dialog.Description());
}

void TInstallsBase::RemoveImagePanelClick() {
    if (FItemIndex < 0)
        return;
    if (MessageDlg("Are you sure you want to remove the currently selected image?", TMsgDlgType::mtConfirmation,
                   tcbYes | tcbNo, this) != mrYes)
        return;
    const std::string path = FFiles[static_cast<size_t>(FItemIndex)];
    try {
        RemoveImage(path);
    } catch (const std::exception& error) {
        ShowFailure(error, this);
        return;
    }
    RemoveImagePath(path);
    Broadcast(kInstallImageRemoved, path, std::string(), std::string());
}

void TInstallsBase::RemoveImagePath(const std::string& path) {
    const auto found =
        std::find_if(FFiles.begin(), FFiles.end(), [&](const std::string& f) { return SamePath(f, path); });
    if (found == FFiles.end())
        return;
    std::vector<std::string> files = FFiles;
    files.erase(files.begin() + (found - FFiles.begin()));
    FillStrip(std::move(files), std::min(FItemIndex, static_cast<int>(FFiles.size()) - 2));
    UpdateDetails();
}

bool TInstallsBase::DeleteProjectFolder(const std::string& folder) {
    const std::string plain = folder.substr(0, folder.size() - (folder.back() == '/' ? 1 : 0));
    const TTrashResult trashed = TryMoveToTrash(plain);
    if (trashed == TTrashResult::Moved)
        return true;
    const QString path = Q(plain);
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
    if (!DeleteProjectFolder(FFolder))
        return;
    Broadcast(kInstallProjectDeleted, FFolder, std::string(), std::string());
}

void TInstallsBase::InstallChanged(std::int32_t msg, void* data) {
    if (!data || msg < kInstallProjectCreated || msg > kInstallImageEdited)
        return;
    const auto& change = *static_cast<const TInstallChange*>(data);
    if (msg >= kInstallImageAdded) {
        if (!SamePath(ContainingFolder(change.Path), FFolder))
            return;
        if (msg == kInstallImageAdded) {
            std::vector<std::string> files = FFiles;
            files.push_back(change.Path);
            FillStrip(std::move(files), FItemIndex);
        } else if (msg == kInstallImageRemoved) {
            RemoveImagePath(change.Path);
        } else if (FItemIndex >= 0 && SamePath(FFiles[static_cast<size_t>(FItemIndex)], change.Path)) {
            UpdateDetails();
        }
        return;
    }
    if (SamePath(change.Path, FFolder))
        ListProjects(change.Path);
}

} // namespace torvane
