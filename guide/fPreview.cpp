#include "fPreview.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/BackgroundWork.h"
#include "app/kit/BoundedPicture.h"
#include "app/kit/DocumentPictures.h"
#include "app/kit/FittedPicture.h"
#include "app/kit/PrintSystem.h"
#include "guide/PdfPreview.h"
#include "guide/PreviewLimits.h"
#include "guide/UnopenedFilePanel.h"
#include "platform/Paths.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

bool IsWebAddress(const std::string& text) {
    const QUrl url(Q(text));
    return url.scheme() == "http" || url.scheme() == "https";
}

QString LocalPath(const std::string& fileOrUrl) {
    const QUrl url(Q(fileOrUrl));
    return url.isLocalFile() ? url.toLocalFile() : Q(fileOrUrl);
}

// Resources of a page in Folder; relative addresses are taken from there.
QVariant LoadResourceOfPage(const QUrl& address, const QString& folder, qint64 maxBytes) {
    const QUrl absolute = address.isRelative() ? QUrl::fromLocalFile(folder + '/').resolved(address) : address;
    return LoadPageResource(absolute, folder, maxBytes);
}

// Shows HTML without following links anywhere: links go to the
// desktop's viewer, nothing in a page ever runs (QTextBrowser has no
// scripting), and a page reads only files of bounded size in its own folder.
class TPreviewBrowser : public QTextBrowser {
public:
    TPreviewBrowser(QWidget* parent, const QString& folder, qint64 maxResourceBytes)
        : QTextBrowser(parent), folder_(folder), maxResourceBytes_(maxResourceBytes) {
        setObjectName("Browser");
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        // Pictures are read and decoded on workers; a copy of the page (for
        // printing) gets what arrived.
        if (type == QTextDocument::ImageResource)
            return TDocumentPictures::PictureResource(*document(), name);
        return LoadResourceOfPage(name, folder_, maxResourceBytes_);
    }

private:
    QString folder_;
    qint64 maxResourceBytes_;
};

QString DecodeHtml(const QByteArray& bytes) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}

} // namespace

TPreviewPage::TPreviewPage(QWidget* owner)
    : TBasePage(owner), pictureWork_(std::make_unique<TBackgroundWork>(TWorkKind::Waiting)) {
    setWindowTitle("Document Preview");
    OpenExternally = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    SaveCopyAs = [this](const QString& path) {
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

TPreviewPage::TPreviewKind TPreviewPage::KindOf(const std::string& fileOrUrl) {
    if (IsWebAddress(fileOrUrl))
        return TPreviewKind::External;
    const QString suffix = QFileInfo(LocalPath(fileOrUrl)).suffix().toLower();
    if (suffix == "pdf")
        return TPreviewKind::Pdf;
    if (suffix == "htm" || suffix == "html")
        return TPreviewKind::Html;
    if (suffix == "txt" || suffix == "text" || suffix == "log" || suffix == "csv")
        return TPreviewKind::Text;
    // Only pictures whose cost is known are shown in the page.
    if (IsReadPictureSuffix(suffix))
        return TPreviewKind::Image;
    return TPreviewKind::External;
}

QWidget* TPreviewPage::MakeBrowser(const std::string& fileOrUrl) {
    const QString path = LocalPath(fileOrUrl);
    switch (KindOf(fileOrUrl)) {
    case TPreviewKind::Pdf: {
        if (const QString why = WhyFileIsRefused(path, Limits.MaxPdfBytes); !why.isEmpty())
            return MakeRefusal(path, why);
        auto* pdf = new TPdfPreview(holderPanel_);
        pdf->Load(path, Limits.MaxPdfBytes);
        return pdf;
    }
    case TPreviewKind::Image: {
        if (const QString why = WhyFileIsRefused(path, Limits.MaxResourceBytes); !why.isEmpty())
            return MakeRefusal(path, why);
        // The picture is drawn whole at every size of the page: at its own
        // size when it fits, else scaled down to the page.
        auto* view = new QWidget(holderPanel_);
        view->setObjectName("ImageView");
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* image = new TFittedPictureLabel(view);
        image->setObjectName("ImageLabel");
        SetLiteralText(*image, QString("Opening the picture \"%1\"...").arg(QFileInfo(path).fileName()));
        layout->addWidget(image);
        ShowPictureWhenRead(path, image);
        return view;
    }
    case TPreviewKind::Text:
    case TPreviewKind::Html:
        return MakeTextBrowser(path, KindOf(fileOrUrl) == TPreviewKind::Html);
    case TPreviewKind::External:
        break;
    }
    // Other documents and web addresses open in the desktop's viewer; the
    // page says where they went.
    const bool web = IsWebAddress(fileOrUrl);
    const QUrl url = web ? QUrl(Q(fileOrUrl)) : QUrl::fromLocalFile(path);
    const bool opened = (web || QFileInfo(path).isFile()) && OpenExternally && OpenExternally(url);
    // A downloaded file the desktop has no program for: say where it is.
    if (!opened && !web && QFileInfo(path).isFile())
        return new TUnopenedFilePanel(path, OpenExternally, SaveCopyAs, holderPanel_);
    const QString name = web ? Q(fileOrUrl) : QFileInfo(path).fileName();
    return MakeNote(opened ? QString("\"%1\" was opened in the desktop's viewer.").arg(name)
                           : QString("\"%1\" cannot be opened.").arg(name));
}

QWidget* TPreviewPage::MakeTextBrowser(const QString& path, bool html) {
    if (!html)
        return MakeTextView(path);
    if (const QString why = WhyFileIsRefused(path, Limits.MaxPageBytes); !why.isEmpty())
        return MakeRefusal(path, why);
    QByteArray bytes;
    if (!ReadBoundedFile(path, Limits.MaxPageBytes, bytes))
        return MakeNote(QString("The file \"%1\" cannot be read.").arg(QFileInfo(path).fileName()));
    // Documents belong to the browser from the start: Qt asks a document's
    // parent for what a page names (style sheets already while parsing), and
    // reads the file itself when there is none.
    auto browser =
        std::make_unique<TPreviewBrowser>(holderPanel_, QFileInfo(path).absolutePath(), Limits.MaxResourceBytes);
    // Bounded before Qt reads it, then parsed and checked in a document that
    // is never laid out.
    const TBoundedRichText bounded = BoundRichText(DecodeHtml(bytes).toStdString(), Limits.RichText);
    const QString content = QString::fromStdString(bounded.Html);
    QString why;
    QTextDocument probe(browser.get());
    if (bounded.OverBudget) {
        why = QStringLiteral("it is too large to lay out");
    } else {
        probe.setHtml(content);
        why = WhyLayoutIsRefused(probe, Limits);
    }
    if (!why.isEmpty())
        return MakeRefusal(path, why);
    auto* document = new QTextDocument(browser.get());
    // While it is empty: the page's pictures are read from its folder and
    // decoded on workers, within the limits (Qt's own drawer would decode
    // on the window's thread and read a picture by its name).
    TDocumentPictures::Install(
        *document,
        [folder = QFileInfo(path).absolutePath(), maxBytes = Limits.MaxResourceBytes](const QUrl& address,
                                                                                      const std::stop_token&) {
            return LoadResourceOfPage(address, folder, maxBytes).toByteArray();
        },
        Limits.Pictures);
    document->setHtml(content);
    browser->setDocument(document);
    connect(browser.get(), &QTextBrowser::anchorClicked, this, [this, view = browser.get()](const QUrl& link) {
        if (link.scheme() == "http" || link.scheme() == "https" || link.scheme() == "mailto")
            OpenExternally(link);
        // A link to a place in the page itself ("#wiring": an id or a named
        // anchor) scrolls there.
        else if (link.isRelative() && link.path().isEmpty() && link.hasFragment())
            view->scrollToAnchor(link.fragment());
    });
    return browser.release();
}

QWidget* TPreviewPage::MakeTextView(const QString& path) {
    // A file of any size shows its beginning: only that is read.
    if (!QFileInfo(path).isFile())
        return MakeRefusal(path, WhyFileIsRefused(path, Limits.MaxPageBytes));
    QByteArray bytes;
    bool whole = false;
    if (!ReadFileBeginning(path, Limits.MaxPageBytes, bytes, whole))
        return MakeNote(QString("The file \"%1\" cannot be read.").arg(QFileInfo(path).fileName()));
    // Checked as it will be laid out: marks past the cap take no room.
    const TTextFileFit fit =
        FitTextFile(BoundPlainText(QString::fromUtf8(bytes).toStdString(), Limits.RichText), Limits);
    // A plain text view lays out only the lines in sight, so the window's
    // thread spends on a file its lines (within MaxLines), never the layout
    // of all of its text.
    auto view = std::make_unique<QPlainTextEdit>();
    view->setObjectName("Browser");
    view->setFrameShape(QFrame::NoFrame);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setPlainText(QString::fromStdString(fit.Text));
    const QString why = WhyTextFileIsCut(fit, whole, Limits);
    if (why.isEmpty()) {
        view->setParent(holderPanel_);
        return view.release();
    }
    // What is not laid out is said above what is, with the file offered as
    // for a file the page does not show at all.
    auto* shown = new QWidget(holderPanel_);
    shown->setObjectName("PartlyShownText");
    auto* layout = new QVBoxLayout(shown);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Lines cut short with lines after them shown: not the beginning alone.
    const auto part = fit.Beginning ? TUnopenedFilePanel::TShown::Beginning : TUnopenedFilePanel::TShown::Part;
    layout->addWidget(new TUnopenedFilePanel(path, OpenExternally, SaveCopyAs, shown, why, part));
    layout->addWidget(view.release(), 1);
    return shown;
}

void TPreviewPage::ShowPictureWhenRead(const QString& path, QLabel* label) {
    // Read and decoded on a worker, scaled down past the limits: the page
    // never waits for a large picture.
    pictureWork_->Start(
        [path, maxBytes = Limits.MaxResourceBytes, limits = Limits.Pictures](const std::stop_token& stop) {
            QByteArray bytes;
            if (!ReadBoundedFile(path, maxBytes, bytes))
                return QImage();
            TPictureBudget budget(limits);
            return DecodeBoundedPicture(bytes, QSize(), limits, budget, stop);
        },
        [label = QPointer<QLabel>(label), name = QFileInfo(path).fileName()](const QImage& picture) {
            if (!label)
                return;
            if (picture.isNull())
                SetLiteralText(*label, QString("The picture \"%1\" cannot be shown.").arg(name));
            else
                label->setPixmap(QPixmap::fromImage(picture));
        });
}

QWidget* TPreviewPage::MakeRefusal(const QString& path, const QString& why) {
    // A file too large or too complex for the page can still be saved; a
    // device or a missing file cannot.
    if (QFileInfo(path).isFile())
        return new TUnopenedFilePanel(path, OpenExternally, SaveCopyAs, holderPanel_, why);
    return MakeNote(QString("\"%1\" cannot be shown: %2.").arg(QFileInfo(path).fileName(), why));
}

QWidget* TPreviewPage::MakeNote(const QString& text) {
    auto* note = new QLabel(holderPanel_);
    note->setObjectName("ExternalNote");
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    SetLiteralText(*note, text);
    return note;
}

TPdfPreview* TPreviewPage::PdfView() const { return qobject_cast<TPdfPreview*>(browser_); }

QTextBrowser* TPreviewPage::TextView() const { return qobject_cast<QTextBrowser*>(browser_); }

QPlainTextEdit* TPreviewPage::PlainTextView() const {
    if (auto* text = qobject_cast<QPlainTextEdit*>(browser_))
        return text;
    return browser_ && browser_->objectName() == "PartlyShownText" ? browser_->findChild<QPlainTextEdit*>() : nullptr;
}

QLabel* TPreviewPage::ImageView() const {
    auto* image = browser_ ? browser_->findChild<QLabel*>("ImageLabel") : nullptr;
    return image && !image->pixmap().isNull() ? image : nullptr;
}

void TPreviewPage::Navigate(const std::string& fileOrUrl) {
    pictureWork_->Cancel();
    delete browser_;
    browser_ = nullptr;
    address_ = fileOrUrl;
    browser_ = MakeBrowser(fileOrUrl);
    holderPanel_->layout()->addWidget(browser_);
    browser_->show();
}

void TPreviewPage::Print() {
    TBasePage::Print();
    TPrintSystem* printing = AppPrintSystem();
    if (!printing || !CanPrint())
        return;
    const std::string title = QFileInfo(LocalPath(address_)).completeBaseName().toStdString();
    printing->PrintPages(title, [this](QPrinter& printer) {
        if (TPdfPreview* pdf = PdfView())
            return pdf->DrawPages(printer);
        if (QTextBrowser* text = TextView()) {
            text->document()->print(&printer);
            return 1;
        }
        if (QPlainTextEdit* text = PlainTextView()) {
            text->print(&printer);
            return 1;
        }
        QLabel* image = ImageView();
        if (!image)
            return 0;
        // At the size it has on the screen, within the printable width
        // (the device's pixels are far smaller than the screen's).
        QPainter painter(&printer);
        const QPixmap picture = image->pixmap();
        const QRect page = painter.viewport();
        const QSize size =
            PrintedPictureSize(picture.deviceIndependentSize().toSize(), printer.resolution(), page.size());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(page.topLeft(), size), picture);
        return 1;
    });
}

// Only what the page shows itself can be printed, refreshed and selected; a
// note about a file or address sent to the desktop's viewer cannot, nor a
// document still on its way or one that could not be shown.
bool TPreviewPage::CanPrint() {
    if (TPdfPreview* pdf = PdfView())
        return pdf->PageCount() > 0;
    return TextView() || PlainTextView() || ImageView();
}

void TPreviewPage::RefreshPage() {
    TBasePage::RefreshPage();
    if (CanRefreshPage())
        Navigate(std::string(address_));
}

bool TPreviewPage::CanRefreshPage() { return browser_ && KindOf(address_) != TPreviewKind::External; }

void TPreviewPage::DoSelectAll() {
    if (TPdfPreview* pdf = PdfView())
        pdf->SelectAll();
    else if (QTextBrowser* text = TextView())
        text->selectAll();
    else if (QPlainTextEdit* plain = PlainTextView())
        plain->selectAll();
}

bool TPreviewPage::CanSelectAll() {
    if (TPdfPreview* pdf = PdfView())
        return pdf->HasText();
    if (QPlainTextEdit* plain = PlainTextView())
        return !plain->document()->isEmpty();
    QTextBrowser* text = TextView();
    return text && !text->document()->isEmpty();
}

void TPreviewPage::DoCopy() {
    if (TPdfPreview* pdf = PdfView())
        pdf->CopySelection();
    else if (QTextBrowser* text = TextView(); text && text->textCursor().hasSelection())
        text->copy();
    else if (QPlainTextEdit* plain = PlainTextView(); plain && plain->textCursor().hasSelection())
        plain->copy();
    else
        TBasePage::DoCopy();
}

bool TPreviewPage::CanCopy() {
    if (TPdfPreview* pdf = PdfView())
        return pdf->HasSelection();
    if (QTextBrowser* text = TextView(); text && text->textCursor().hasSelection())
        return true;
    if (QPlainTextEdit* plain = PlainTextView(); plain && plain->textCursor().hasSelection())
        return true;
    return TBasePage::CanCopy();
}

} // namespace torvane
