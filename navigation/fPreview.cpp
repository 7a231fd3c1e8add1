/*
 * Shows one file or web address at a time inside a holder panel. Navigate discards the previous
 * view and has MakeBrowser build the next, which uses KindOf to choose between a text browser, a
 * scrollable picture and handing the address to the desktop through OpenExternally. Printing,
 * refreshing and selecting then work on browser_, the current view, and recognise it by cast or by
 * object name, so the label name set in MakeBrowser must match the one Print looks up.
 */
#include "fPreview.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "navigation/UnopenedFilePanel.h"
#include "platform/Paths.h"

namespace torvane {

namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text); }

bool IsWebAddress(const std::string& text) {
    const QUrl url(Q(text));
    return url.scheme() == "http" || url.scheme() == "https";
}

QString LocalPath(const std::string& fileOrUrl) {
    const QUrl url(Q(fileOrUrl));
    return url.isLocalFile() ? url.toLocalFile() : Q(fileOrUrl);
}

// Shows HTML and text without following links anywhere: links go to the
// desktop's viewer, and nothing in a page ever runs (QTextBrowser has no
// scripting).
class TPreviewBrowser : public QTextBrowser {
public:
    explicit TPreviewBrowser(QWidget* parent) : QTextBrowser(parent) {
        setObjectName("Browser");
        // With both settings off a click only emits anchorClicked, and the handler connected in
        // MakeBrowser decides what happens.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    // Only local images referenced by the page are loaded; nothing is
    // fetched from the network.
    QVariant loadResource(int type, const QUrl& name) override {
        if (!name.isLocalFile() && !name.isRelative())
            return QVariant();
        return QTextBrowser::loadResource(type, name);
    }
};

} // namespace

TPreviewPage::TPreviewPage(QWidget* owner) : TBasePage(owner) {
    setWindowTitle("Document Preview");
    OpenExternally = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    SaveCopyAs = [this](const QString& path) {
        // No separator is added here, so the suggested name is right only while DocumentsFolder
        // ends in one.
        const QString suggested = Q(paths::DocumentsFolder()) + QFileInfo(path).fileName();
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save a Copy"), suggested);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    holderPanel_ = new QWidget(this);
    holderPanel_->setObjectName("HolderPanel");
    holderPanel_->setAutoFillBackground(true);
    holderPanel_->setBackgroundRole(QPalette::Base);
    auto* holderLayout = new QVBoxLayout(holderPanel_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(holderPanel_);
}

TPreviewPage::~TPreviewPage() = default;

// Decides by scheme and lower-cased last suffix alone, without opening the file: "Notes.TXT" is
// Text, "a.tar.gz" is judged by "gz". A name with no suffix, or one not listed, is External.
TPreviewPage::TPreviewKind TPreviewPage::KindOf(const std::string& fileOrUrl) {
    if (IsWebAddress(fileOrUrl))
        return TPreviewKind::External;
    const QString suffix = QFileInfo(LocalPath(fileOrUrl)).suffix().toLower();
    if (suffix == "htm" || suffix == "html")
        return TPreviewKind::Html;
    if (suffix == "txt" || suffix == "text" || suffix == "log" || suffix == "csv")
        return TPreviewKind::Text;
    // Qt image plugins may list pdf and svg as readable formats; the two extra tests send them to
    // the desktop all the same.
    if (QImageReader::supportedImageFormats().contains(suffix.toLatin1()) && suffix != "pdf" && suffix != "svg")
        return TPreviewKind::Image;
    return TPreviewKind::External;
}

QWidget* TPreviewPage::MakeBrowser(const std::string& fileOrUrl) {
    const QString path = LocalPath(fileOrUrl);
    switch (KindOf(fileOrUrl)) {
    case TPreviewKind::Image: {
        auto* scroll = new QScrollArea(holderPanel_);
        scroll->setObjectName("ImageView");
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setAlignment(Qt::AlignCenter);
        auto* image = new QLabel(scroll);
        image->setObjectName("ImageLabel");
        QImageReader reader(path);
        const QImage picture = reader.read();
        if (picture.isNull())
            image->setText(QString("The picture \"%1\" cannot be shown.").arg(QFileInfo(path).fileName()));
        else
            image->setPixmap(QPixmap::fromImage(picture));
        // The scroll area sizes the label from its size hint at this point, so the picture or
        // message must be set first.
        scroll->setWidget(image);
        return scroll;
    }
    case TPreviewKind::Text:
    case TPreviewKind::Html: {
        auto* browser = new TPreviewBrowser(holderPanel_);
        if (KindOf(fileOrUrl) == TPreviewKind::Html) {
            // Loading by URL gives the page a base, against which its relative image names are
            // resolved.
            browser->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
        } else {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                browser->setPlainText(QString::fromUtf8(file.readAll()));
            else
                browser->setPlainText(QString("The file \"%1\" cannot be read.").arg(QFileInfo(path).fileName()));
        }
        // Links of other schemes, such as a jump within the page, are ignored.
        connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            if (link.scheme() == "http" || link.scheme() == "https" || link.scheme() == "mailto")
                OpenExternally(link);
        });
        return browser;
    }
    case TPreviewKind::External:
        break;
    }
    // Other documents (PDF and the like) and web addresses open in the
    // desktop's viewer; the page says where they went.
    const bool web = IsWebAddress(fileOrUrl);
    const QUrl url = web ? QUrl(Q(fileOrUrl)) : QUrl::fromLocalFile(path);
    // The order matters: a local path that is not an existing file is never handed to the desktop,
    // and an unset OpenExternally counts as not opened.
    const bool opened = (web || QFileInfo(path).isFile()) && OpenExternally && OpenExternally(url);
    // A downloaded file the desktop has no program for: say where it is.
    if (!opened && !web && QFileInfo(path).isFile())
        return new TUnopenedFilePanel(path, OpenExternally, SaveCopyAs, holderPanel_);
    auto* note = new QLabel(holderPanel_);
    note->setObjectName("ExternalNote");
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    const QString name = web ? Q(fileOrUrl) : QFileInfo(path).fileName();
    note->setText(opened ? QString("\"%1\" was opened in the desktop's viewer.").arg(name)
                         : QString("\"%1\" cannot be opened.").arg(name));
    return note;
}

void TPreviewPage::Navigate(const std::string& fileOrUrl) {
    delete browser_;
    // Cleared so that browser_ does not point at the deleted view while MakeBrowser runs.
    browser_ = nullptr;
    address_ = fileOrUrl;
    browser_ = MakeBrowser(fileOrUrl);
    holderPanel_->layout()->addWidget(browser_);
    browser_->show();
}

void TPreviewPage::Print() {
    TBasePage::Print();
    auto* text = qobject_cast<QTextBrowser*>(browser_);
    // The label sits inside the scroll area's viewport, not directly under browser_; findChild
    // searches all levels and still reaches it.
    auto* image = browser_ ? browser_->findChild<QLabel*>("ImageLabel") : nullptr;
    // Notes and the panel for unopened files have neither, so no print dialog appears for them.
    if (!text && !image)
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (text) {
        text->document()->print(&printer);
    } else if (!image->pixmap().isNull()) {
        QPainter painter(&printer);
        const QPixmap picture = image->pixmap();
        const QRect page = painter.viewport();
        // Fits the picture to the page but never enlarges it. On a 1000 x 1000 page a 2000 x 1000
        // picture scales to 1000 x 500; a 400 x 200 one also scales to 1000 x 500, and boundedTo
        // then brings it back to 400 x 200.
        const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(page.topLeft(), size.boundedTo(picture.size())), picture);
    }
}

bool TPreviewPage::CanPrint() { return browser_ != nullptr; }

// Hands Navigate a copy of address_, since Navigate assigns to that member while still using its
// parameter.
void TPreviewPage::RefreshPage() {
    TBasePage::RefreshPage();
    // What went to the desktop's viewer is not opened again.
    if (browser_ && KindOf(address_) != TPreviewKind::External)
        Navigate(std::string(address_));
}

bool TPreviewPage::CanRefreshPage() { return browser_ != nullptr; }

void TPreviewPage::DoSelectAll() {
    TBasePage::DoSelectAll();
    if (auto* text = qobject_cast<QTextBrowser*>(browser_))
        text->selectAll();
}

bool TPreviewPage::CanSelectAll() { return browser_ != nullptr; }

} // namespace torvane
