/*
 * Edits two folder paths, each in a text field with a browse button. LoadOptions fills the fields
 * from the application's current folders, and both buttons go through Browse, which changes a
 * field only when a folder was chosen. Nothing takes effect until SaveOptions, which writes both
 * settings and also hands the common folder to the document paths of the running application. The
 * folder dialog can be replaced by a hook shared by all instances of the page.
 */
#include "fFolderOptions.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/AppTitles.h"
#include "app/core/dmApplication.h"
#include "app/kit/AppHelp.h"
#include "guide/core/hvDocumentPaths.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

// A function-local static is created at first use, so the hook can be set during the start-up of
// other units without depending on their initialization order.
TBrowseForFolderHook& Hook() {
    static TBrowseForFolderHook hook;
    return hook;
}

QToolButton* MakeBrowseButton(const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(MainWindowImage(38, 16)));
    button->setToolTip(QStringLiteral("Browse for Folder"));
    return button;
}

} // namespace

TBrowseForFolderHook SetBrowseForFolderHook(TBrowseForFolderHook hook) {
    // The previous hook is returned so that the caller can put it back afterwards; the setting
    // outlives any single page.
    return std::exchange(Hook(), std::move(hook));
}

TFolderOptionsFrame::TFolderOptionsFrame(QWidget* owner) : TOptionsBaseFrame(owner) {
    setObjectName(QStringLiteral("FolderOptionsFrame"));
    SetHelpContext(kFolderOptionsHelpContext);
    FoldersPanel_ = new TOptionsFlowPanel(QStringLiteral("FoldersPanel"), QStringLiteral("Application Folders"),
                                          QString(), 50, this);
    FoldersPanel_->SetClickable(false);
    auto* commonLabel = new QLabel(
        QStringLiteral("You can configure the directory which contains the application's shared documents and "
                       "images below."),
        this);
    commonLabel->setObjectName(QStringLiteral("CommonLabel"));
    commonLabel->setWordWrap(true);
    CommonEdit_ = new QLineEdit(this);
    CommonEdit_->setObjectName(QStringLiteral("CommonEdit"));
    Browse1Button_ = MakeBrowseButton(QStringLiteral("Browse1Button"), this);
    InstallsLabel_ = new QLabel(
        QStringLiteral("You can also configure the directory used to store your custom installations below."), this);
    InstallsLabel_->setObjectName(QStringLiteral("InstallsLabel"));
    InstallsLabel_->setWordWrap(true);
    InstallsEdit_ = new QLineEdit(this);
    InstallsEdit_->setObjectName(QStringLiteral("InstallsEdit"));
    InstallsButton_ = MakeBrowseButton(QStringLiteral("InstallsButton"), this);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 8, 8, 0);
    grid->addWidget(commonLabel, 0, 0, 1, 2);
    grid->addWidget(CommonEdit_, 1, 0);
    grid->addWidget(Browse1Button_, 1, 1);
    // Row 2 holds no widget and only keeps the two groups apart: rows 0 and 1 belong to the common
    // folder, rows 3 and 4 to the installations. The labels span both columns, above the field and
    // its button.
    grid->setRowMinimumHeight(2, 12);
    grid->addWidget(InstallsLabel_, 3, 0, 1, 2);
    grid->addWidget(InstallsEdit_, 4, 0);
    grid->addWidget(InstallsButton_, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FoldersPanel_);
    layout->addLayout(grid);
    layout->addStretch(1);

    connect(Browse1Button_, &QToolButton::clicked, this, Guarded([this] { Browse1ButtonClick(); }));
    connect(InstallsButton_, &QToolButton::clicked, this, Guarded([this] { InstallsButtonClick(); }));

    // Both calls write into widgets made above, so they have to come after the creation.
    SetupPanel();
    LoadOptions();
}

// The panel was created with an empty text; it gets its text here because that contains the
// product title.
void TFolderOptionsFrame::SetupPanel() {
    FoldersPanel_->SetText(QString::fromUtf8(
        Format("Use the controls below to customize the locations of the various directories utilized by %s.",
               ProductTitle().c_str())));
}

// The slash is added for display too, so the fields show paths in the form in which SaveOptions
// writes them.
void TFolderOptionsFrame::LoadOptions() {
    CommonEdit_->setText(QString::fromUtf8(paths::IncludeTrailingSlash(AppCommonFolder())));
    InstallsEdit_->setText(QString::fromUtf8(paths::IncludeTrailingSlash(AppInstallsPath())));
}

std::string TFolderOptionsFrame::BrowseForFolder(const std::string& startFolder) {
    // An empty std::function tests false, and the real dialog is then shown. A hook's answer is
    // returned as it is, so an empty string from it counts as a cancel.
    if (Hook())
        return Hook()(startFolder);
    QFileDialog dialog(this, QStringLiteral("Browse for Folder"), QString::fromUtf8(startFolder));
    dialog.setObjectName(QStringLiteral("BrowseDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::string();
    return dialog.selectedFiles().first().toStdString();
}

// The field's current text is the starting folder, even if it has not been saved yet.
void TFolderOptionsFrame::Browse(QLineEdit* edit) {
    const std::string folder = BrowseForFolder(edit->text().toStdString());
    // An empty answer means the dialog was cancelled, and the typed text must survive that.
    if (!folder.empty())
        edit->setText(QString::fromUtf8(paths::IncludeTrailingSlash(folder)));
    // The focus returns to the field after a cancel as well, since the click went to the button.
    edit->setFocus();
}

void TFolderOptionsFrame::Browse1ButtonClick() { Browse(CommonEdit_); }

void TFolderOptionsFrame::InstallsButtonClick() { Browse(InstallsEdit_); }

bool TFolderOptionsFrame::SaveOptions() {
    TkbxSettings* settings = ApplicationData->GetSettings();
    const std::string common = CommonEdit_->text().toStdString();
    settings->WriteString("CommonFolder", paths::IncludeTrailingSlash(common));
    // The document paths object holds its own root, so it has to be told besides the setting. It
    // receives the text as typed, whereas the setting gets the trailing slash.
    AppContentStructures()->GetDocumentPaths()->SetRootFolder(common);
    settings->WriteString("InstallsPath", paths::IncludeTrailingSlash(InstallsEdit_->text().toStdString()));
    return true;
}

// Asks for the current folders at each call instead of keeping a copy from loading, so there is no
// saved state to refresh after SaveOptions.
bool TFolderOptionsFrame::IsModified() {
    return !SameTextAscii(CommonEdit_->text().toStdString(), AppCommonFolder()) ||
           !SameTextAscii(InstallsEdit_->text().toStdString(), AppInstallsPath());
}

} // namespace torvane
