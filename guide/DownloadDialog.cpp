/*
 * Shows the progress of a document download and lists the mounted volumes that may hold a content
 * disc. Registration hands both to the document locators as callbacks, so a dialog is made or the
 * mounts are read only when one is called. The driver calls Start, then reports progress and pumps
 * events while it polls Cancelled(). Cancelling only sets a flag and hides the window; ending the
 * transfer is up to the driver.
 */
#include "DownloadDialog.h"
#include "utils/widgets/LiteralText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <set>

namespace torvane {

namespace {

// File systems of discs and network shares: the places a content disc can be.
bool IsRemovableOrRemote(const QStorageInfo& volume) {
    // Either test is enough: an nfs share at /srv/docs passes by its type, a vfat stick at
    // /media/user/STICK by its path. The closing slash in the prefixes keeps out a folder such as
    // /mediaserver.
    static const std::set<QByteArray> types = {"iso9660", "udf", "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"};
    const QString root = volume.rootPath();
    return types.count(volume.fileSystemType()) > 0 || root.startsWith("/media/") || root.startsWith("/run/media/");
}

std::vector<std::string> MountedContentVolumes() {
    std::vector<std::string> roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && IsRemovableOrRemote(volume))
            roots.push_back(volume.rootPath().toUtf8().toStdString());
    return roots;
}

} // namespace

TDownloadDialog::TDownloadDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("DownloadDialog");
    setWindowTitle("Downloading");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(false);
    setFixedWidth(385);

    auto* layout = new QVBoxLayout(this);
    auto* instruction = new QLabel("Downloading document", this);
    instruction->setObjectName("MainInstruction");
    instruction->setStyleSheet("color: rgb(0, 51, 153); font-size: 16px;");
    auto* content = new QLabel("Your selected document is being downloaded.", this);
    content->setObjectName("ContentLabel");
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ProgressBar");
    progress_->setRange(0, 100);
    detailsToggle_ = new QPushButton("Less information", this);
    detailsToggle_->setObjectName("DetailsToggle");
    detailsToggle_->setFlat(true);
    details_ = new QLabel(this);
    details_->setObjectName("DetailsLabel");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelButton");

    layout->addWidget(instruction);
    layout->addWidget(content);
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(detailsToggle_);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->addWidget(details_);

    connect(detailsToggle_, &QPushButton::clicked, this, [this] { ToggleDetails(); });
    // The dialog is hidden, not deleted, because the driver still reads the flag afterwards.
    connect(cancel, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        hide();
    });
}

void TDownloadDialog::ToggleDetails() {
    details_->setVisible(!details_->isVisible());
    detailsToggle_->setText(details_->isVisible() ? "Less information" : "More information");
}

void TDownloadDialog::reject() {
    // Escape and the window's close button count as Cancel.
    cancelled_ = true;
    QDialog::reject();
}

// Clears the flag and bar of an earlier run, so one dialog can serve several downloads.
void TDownloadDialog::Start(const std::string& details) {
    cancelled_ = false;
    SetLiteralText(*details_, QString::fromUtf8(details));
    details_->setVisible(true);
    detailsToggle_->setText("Less information");
    progress_->setValue(0);
    show();
    raise();
}

void TDownloadDialog::SetDetails(const std::string& details) { SetLiteralText(*details_, QString::fromUtf8(details)); }

// Reaching 100 hides the dialog, and a lower value afterwards does not bring it back; only Start
// does. QProgressBar ignores values outside 0 to 100, so 120 leaves the bar as it was but still
// hides the window.
void TDownloadDialog::SetProgress(int percent) {
    progress_->setValue(percent);
    if (percent >= 100)
        hide();
}

// Leaves the cancel flag alone, so Cancelled() still tells how the run ended.
void TDownloadDialog::Finish() {
    if (isVisible())
        hide();
}

// Clicks and repaints are handled inside this call when the driver's loop blocks the event loop,
// so Cancelled() can change across it.
void TDownloadDialog::ProcessEvents() { QApplication::processEvents(); }

void RegisterDocumentPathsWindowHost() {
    TDocumentPathsHost host;
    host.MakeDownloadDialog = [] {
        // The document paths own the dialog; a Qt parent would delete it a
        // second time when that window went first. It is placed over the
        // active window instead.
        auto dialog = std::make_unique<TDownloadDialog>(nullptr);
        if (const QWidget* over = QApplication::activeWindow()) {
            // A dialog not yet shown has no laid-out size, so it is sized before being centred.
            // With a window centred at (960, 540) and a 385 by 161 dialog, the corner goes to
            // (768, 460).
            dialog->adjustSize();
            dialog->move(over->frameGeometry().center() - dialog->rect().center());
        }
        return dialog;
    };
    host.RemovableVolumes = [] { return MountedContentVolumes(); };
    RegisterDocumentPathsHost(std::move(host));
}

} // namespace torvane
