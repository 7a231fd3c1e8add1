/*
 * Shows the stored logo path in an edit with a scaled preview beneath it, and lets the user browse
 * for another picture. The constructor and the browse handler both pass the path to ShowLogo,
 * which hands reading and scaling to a background work object and fills the preview when the
 * result arrives. That one work object serves every preview, so a new request first cancels the
 * earlier one. Browsing changes only the edit and the preview; the setting is written in
 * SaveOptions from the edit's text.
 */
#include "fPrintOutOptions.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/kit/AppHelp.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/BoundedPicture.h"
#include "app/kit/TaskDialog.h"
#include "platform/SysUtils.h"
#include "scheduling/SchedulingOptionsPage.h"
#include "scheduling/dmScheduling.h"
#include "utils/ExceptionChain.h"
#include "utils/kbxSettings.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The error_code overload keeps a malformed or unreachable path from throwing; such a path simply
// counts as no file.
bool IsLogoFile(const std::string& name) {
    std::error_code error;
    return !name.empty() && std::filesystem::is_regular_file(name, error);
}

} // namespace

TPrintOutOptions::TPrintOutOptions(QWidget* owner)
    : TOptionsBaseFrame(owner), logoWork_(std::make_unique<TBackgroundWork>()) {
    setObjectName(QStringLiteral("PrintOutOptions"));
    QVBoxLayout* body = LayOutOptionsPage(
        this, QStringLiteral("Print Out Options"),
        QStringLiteral("Use the controls below to customize settings concerning reports and forms printed from the "
                       "software."),
        96);
    logoEdit_ = new QLineEdit(this);
    logoEdit_->setObjectName(QStringLiteral("LogoEdit"));
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("Browse1Button"));
    browse->setIcon(QIcon(MainWindowImage(38, 16)));
    browse->setToolTip(QStringLiteral("Browse for Folder"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Company Logo:"), this));
    row->addWidget(logoEdit_, 1);
    row->addWidget(browse);
    body->addLayout(row);
    body->addWidget(WrappedLabel(QStringLiteral("The company logo will be resized and scaled to 348x98."), this));
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("LogoPreview"));
    preview_->setFixedSize(kLogoWidth, kLogoHeight);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    body->addWidget(preview_, 0, Qt::AlignHCenter);
    body->addStretch(1);
    connect(browse, &QToolButton::clicked, this, Guarded([this] { Browse1ButtonClick(); }));

    ChoosePicture = [this](const std::string& folder, const std::string& file) {
        QFileDialog dialog(this, QStringLiteral("Choose company logo"), Q(folder),
                           QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!file.empty())
            dialog.selectFile(Q(file));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::string();
        return S(dialog.selectedFiles().first());
    };

    // Shown without reporting, so a stored logo that has since gone missing leaves an empty
    // preview and no message when the page opens.
    const std::string logo = SchedulingData->GetSettings()->ReadString("LogoFileName", "");
    logoEdit_->setText(Q(logo));
    ShowLogo(logo);
}

// Defined here, where TBackgroundWork is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TPrintOutOptions::~TPrintOutOptions() = default;

void TPrintOutOptions::ShowLogo(const std::string& fileName, bool report) {
    preview_->clear();
    // Cancelled before the check for an empty name, so clearing the logo also gives up a picture
    // still on its way.
    logoWork_->Cancel();
    if (fileName.empty())
        return;
    // Carries the picture and the reason for a failure together from the worker. It holds a QImage
    // because a QPixmap belongs to the GUI thread; the conversion waits for the second callback.
    struct TShown {
        QImage Picture;
        std::string Why;
    };
    logoWork_->Start(
        [file = Q(fileName)](const std::stop_token& stop) {
            TShown shown;
            shown.Picture = ReadShopPictureFile(file, QSize(kLogoWidth, kLogoHeight), stop, nullptr, &shown.Why);
            // The scaling keeps the proportions and also enlarges: a decoded picture of 1000 x 500
            // becomes 196 x 98, limited by the height, and one of 100 x 49 becomes 200 x 98.
            if (!shown.Picture.isNull())
                shown.Picture =
                    shown.Picture.scaled(kLogoWidth, kLogoHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            return shown;
        },
        [this, fileName, report](const TShown& shown) {
            if (!shown.Picture.isNull())
                preview_->setPixmap(QPixmap::fromImage(shown.Picture));
            else if (report)
                ShowError("The picture '" + fileName + "' could not be read: " + shown.Why + ".", this);
        });
}

bool TPrintOutOptions::LogoLoading() const { return logoWork_->Busy(); }

void TPrintOutOptions::Browse1ButtonClick() {
    const std::string current = S(logoEdit_->text());
    std::string folder;
    std::string file;
    if (!current.empty()) {
        const std::filesystem::path path(current);
        std::error_code error;
        // Folder and file are checked separately: if the logo was deleted but its folder remains,
        // the dialog still starts there with nothing preselected. A bare file name has an empty
        // parent path, so the folder stays empty.
        if (std::filesystem::is_directory(path.parent_path(), error))
            folder = path.parent_path().string();
        if (IsLogoFile(current))
            file = current;
    }
    const std::string chosen = ChoosePicture(folder, file);
    if (chosen.empty())
        return;
    logoEdit_->setText(Q(chosen));
    ShowLogo(chosen, true);
}

bool TPrintOutOptions::SaveOptions() {
    // A typed path is stored as typed: the printed forms check it.
    SchedulingData->GetSettings()->WriteString("LogoFileName", S(logoEdit_->text()));
    return true;
}

} // namespace torvane
