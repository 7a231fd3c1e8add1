/*
 * Loads a PDF on a worker and shows, searches, copies and prints it in the window's thread. Load
 * reads the file, opens the document and gathers its text away from the window; the result travels
 * back as one TLoaded, which Show puts into the view, the bar and the stored text. Until the first
 * document arrives an empty one stands in, so page counts and searches need no null check. Paging,
 * finding and printing work on the shared document_, while copying uses the text gathered at load
 * time.
 */
#include "PdfPreview.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrinter>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stop_token>

#include "app/kit/BackgroundWork.h"
#include "guide/PreviewLimits.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

// One click multiplies or divides the factor by this step, and SetZoom keeps it within the two
// limits. From 1.0, six clicks in reach about 3.81 and the seventh stops at 4.0; six clicks out
// reach about 0.26 and the seventh stops at 0.25.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// Pages go to the printer as pictures of at most this resolution: enough
// for paper, and a letter page stays a few megabytes.
constexpr int kMaxPrintDpi = 200;
// PDF page sizes come in points, 72 to the inch.
constexpr double kPointsPerInch = 72.0;
constexpr double kTextLayerSpacing = 0.1;

QToolButton* MakeBarButton(QWidget* bar, const QString& name, const QString& text, const QString& hint) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// The page's text lines with where each starts in the page's characters
// (a line break is "\r\n" or "\n").
struct TTextLine {
    int Start = 0;
    QString Text;
};

// The loop runs one step past the end so that a last line without a break is stored too. Empty
// lines are dropped, but positions still count the break characters: "ab\r\ncd" gives "ab" at 0
// and "cd" at 4.
std::vector<TTextLine> LinesOf(const QString& pageText) {
    std::vector<TTextLine> lines;
    int start = 0;
    for (int i = 0; i <= pageText.size(); ++i) {
        if (i < pageText.size() && pageText[i] != QLatin1Char('\n') && pageText[i] != QLatin1Char('\r'))
            continue;
        if (i > start)
            lines.push_back({start, pageText.mid(start, i - start)});
        start = i + 1;
    }
    return lines;
}

// A document loaded on a worker goes to the window's thread with its last
// owner there; one dropped on its way is deleted where it belongs.
std::shared_ptr<QPdfDocument> SharedDocument(QPdfDocument* document) {
    // A QObject must not be deleted from a thread other than its own while events may reach it. In
    // that case deleteLater hands the deletion to the event loop of the thread the document lives
    // in.
    return std::shared_ptr<QPdfDocument>(document, [](QPdfDocument* d) {
        if (d->thread() == QThread::currentThread())
            delete d;
        else
            d->deleteLater();
    });
}

} // namespace

// What the worker hands to the window's thread. Text is filled just before Document, so a failed
// or stopped load carries neither.
struct TPdfPreview::TLoaded {
    std::shared_ptr<QPdfDocument> Document; // null: no document
    QString Text;
};

TPdfPreview::TPdfPreview(QWidget* parent)
    : QWidget(parent), document_(SharedDocument(new QPdfDocument())), loadWork_(std::make_unique<TBackgroundWork>()) {
    setObjectName("PdfPreview");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Needs the layout made above, to which it adds the bar; running before the note and the view
    // are added puts the bar on top.
    BuildBar();
    note_ = new QLabel(this);
    note_->setObjectName("PdfNote");
    note_->setTextFormat(Qt::PlainText);
    note_->setAlignment(Qt::AlignCenter);
    note_->setWordWrap(true);
    note_->hide();
    layout->addWidget(note_);
    view_ = new QPdfView(this);
    view_->setObjectName("PdfView");
    view_->setFrameShape(QFrame::NoFrame);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view_->setDocument(document_.get());
    layout->addWidget(view_);
    connect(view_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this] { ShowPageNumber(); });
}

TPdfPreview::~TPdfPreview() {
    loadWork_->Cancel();
    // The view lets go of the document before the document goes.
    view_->setDocument(nullptr);
}

void TPdfPreview::BuildBar() {
    auto* bar = new QWidget(this);
    bar_ = bar;
    bar->setObjectName("PdfBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    QToolButton* previous = MakeBarButton(bar, "PreviousPageButton", "<", "Previous page");
    QToolButton* next = MakeBarButton(bar, "NextPageButton", ">", "Next page");
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName("PageBox");
    // Page 1 is the only choice until Show sets the real count.
    pageBox_->setRange(1, 1);
    pageCountLabel_ = new QLabel(bar);
    pageCountLabel_->setObjectName("PageCountLabel");
    QToolButton* zoomOut = MakeBarButton(bar, "ZoomOutButton", "-", "Zoom out");
    QToolButton* zoomIn = MakeBarButton(bar, "ZoomInButton", "+", "Zoom in");
    QToolButton* fitWidth = MakeBarButton(bar, "FitWidthButton", "Fit Width", "Fit the page's width");
    QToolButton* fitPage = MakeBarButton(bar, "FitPageButton", "Fit Page", "Show the whole page");
    findEdit_ = new QLineEdit(bar);
    findEdit_->setObjectName("FindEdit");
    findEdit_->setPlaceholderText("Find in document");
    findEdit_->setClearButtonEnabled(true);
    findEdit_->setMaximumWidth(200);
    row->addWidget(previous);
    row->addWidget(pageBox_);
    row->addWidget(pageCountLabel_);
    row->addWidget(next);
    row->addSpacing(12);
    row->addWidget(zoomOut);
    row->addWidget(zoomIn);
    row->addWidget(fitWidth);
    row->addWidget(fitPage);
    row->addStretch(1);
    row->addWidget(findEdit_);
    layout()->addWidget(bar);

    connect(previous, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage() - 1); });
    connect(next, &QToolButton::clicked, this, [this] { GoToPage(CurrentPage() + 1); });
    // The box counts from 1 and GoToPage from 0. Waiting for editingFinished keeps the view from
    // jumping to page 1 while "12" is being typed.
    connect(pageBox_, &QSpinBox::editingFinished, this, [this] { GoToPage(pageBox_->value() - 1); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { SetZoom(view_->zoomFactor() / kZoomStep); });
    connect(zoomIn, &QToolButton::clicked, this, [this] { SetZoom(view_->zoomFactor() * kZoomStep); });
    connect(fitWidth, &QToolButton::clicked, this, [this] { view_->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    connect(fitPage, &QToolButton::clicked, this, [this] { view_->setZoomMode(QPdfView::ZoomMode::FitInView); });
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] { FindNext(findEdit_->text()); });
}

void TPdfPreview::Load(const QString& path, qint64 maxBytes) {
    // Selection and text go at once, while an earlier document stays in the view until Show
    // replaces or hides it.
    selection_.clear();
    text_.clear();
    note_->hide();
    const QString name = QFileInfo(path).fileName();
    // Read here, in the widget's own thread, because the worker needs it later to hand the
    // document over.
    QThread* windowThread = thread();
    loadWork_->Start(
        [path, maxBytes, windowThread](const std::stop_token& stop) {
            TLoaded loaded;
            QByteArray bytes;
            if (!ReadBoundedFile(path, maxBytes, bytes))
                return loaded;
            // The document reads its pages from the buffer as they are
            // drawn: the buffer goes with it.
            auto* document = new QPdfDocument();
            // Owned from the start, so each early return below also deletes the document.
            std::shared_ptr<QPdfDocument> shared = SharedDocument(document);
            // As a child of the document the buffer moves to the other thread with it and is
            // deleted with it.
            auto* buffer = new QBuffer(document);
            // The data must be set before the buffer is opened: QBuffer ignores setData while it
            // is open.
            buffer->setData(bytes);
            bytes.clear();
            buffer->open(QIODevice::ReadOnly);
            document->load(buffer);
            if (document->status() != QPdfDocument::Status::Ready || document->pageCount() <= 0)
                return loaded;
            QStringList pages;
            for (int page = 0; page < document->pageCount(); ++page) {
                // Text extraction can take long with many pages, so a stop request is looked at
                // before each page; the result then has no document.
                if (stop.stop_requested())
                    return loaded;
                pages << document->getAllText(page).text();
            }
            loaded.Text = pages.join(QLatin1Char('\n'));
            // Qt lets an object be moved only from the thread it lives in, so the worker does this
            // itself, as its last use of the document.
            document->moveToThread(windowThread);
            loaded.Document = std::move(shared);
            return loaded;
        },
        [this, name](const TLoaded& loaded) {
            // This part touches widgets and so belongs to the window's thread. A null document
            // stands for a failed read, an unreadable PDF or one without pages alike, and they
            // share this note.
            if (!loaded.Document)
                SetLiteralText(*note_, QString("The document \"%1\" cannot be shown.").arg(name));
            Show(loaded);
        });
}

bool TPdfPreview::Loading() const { return loadWork_->Busy(); }

void TPdfPreview::Show(const TLoaded& loaded) {
    const bool shown = loaded.Document != nullptr;
    note_->setVisible(!shown);
    bar_->setVisible(shown);
    view_->setVisible(shown);
    if (shown) {
        // The view switches first: assigning document_ may delete the old document, which the view
        // would still point to. On failure document_ is left as it was and only the visibility
        // changes.
        view_->setDocument(loaded.Document.get());
        document_ = loaded.Document;
        text_ = loaded.Text;
        pageBox_->setRange(1, document_->pageCount());
        pageCountLabel_->setText(QString("of %1").arg(document_->pageCount()));
        ShowPageNumber();
    }
    // Sent last, so that whoever listens finds the new document, text and page range in place.
    emit Loaded(shown);
}

int TPdfPreview::CurrentPage() const { return view_->pageNavigator()->currentPage(); }

void TPdfPreview::GoToPage(int page) {
    // Out-of-range pages are ignored, so the bar's buttons need no check of their own at the first
    // and last page. With the empty document every page is out of range.
    if (page < 0 || page >= document_->pageCount())
        return;
    view_->pageNavigator()->jump(page, QPointF(), view_->pageNavigator()->currentZoom());
    ShowPageNumber();
}

void TPdfPreview::ShowPageNumber() {
    const QSignalBlocker quiet(pageBox_);
    pageBox_->setValue(CurrentPage() + 1);
}

void TPdfPreview::SetZoom(double factor) {
    // The factor counts only in Custom mode; this leaves Fit Width or Fit Page.
    view_->setZoomMode(QPdfView::ZoomMode::Custom);
    view_->setZoomFactor(std::clamp(factor, kMinZoom, kMaxZoom));
}

// The selection is a copy of the text gathered at load, not something marked in the view.
void TPdfPreview::SelectAll() { selection_ = text_; }

void TPdfPreview::CopySelection() const {
    // Without a selection the clipboard keeps what it holds.
    if (!selection_.isEmpty())
        QApplication::clipboard()->setText(selection_);
}

bool TPdfPreview::FindNext(const QString& text) {
    const int count = document_->pageCount();
    if (text.trimmed().isEmpty() || count <= 0)
        return false;
    const int from = CurrentPage();
    // Starts after the current page and comes to it last, so repeated searches move on. With 5
    // pages and page 3 current the order is 4, 0, 1, 2, 3. Pages are searched one at a time, so a
    // phrase running over a page break is not found.
    for (int step = 1; step <= count; ++step) {
        const int page = (from + step) % count;
        if (document_->getAllText(page).text().contains(text, Qt::CaseInsensitive)) {
            GoToPage(page);
            return true;
        }
    }
    return false;
}

int TPdfPreview::DrawPages(QPrinter& printer) {
    const int count = document_->pageCount();
    int first = 0;
    int last = count - 1;
    // The printer counts pages from 1, both ends included: 2 to 3 becomes first 1 and last 2. A
    // missing end page means the last page, and an end beyond the document is cut back to it.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() - 1 : last);
    }
    // Holds for an empty document and for a range starting after the last page. Returning before
    // the painter begins means no print job is started.
    if (first > last)
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const int dpi = std::min(printer.resolution(), kMaxPrintDpi);
    int drawn = 0;
    for (int page = first; page <= last; ++page) {
        // Beginning the painter already provides the first sheet.
        if (drawn > 0)
            printer.newPage();
        const QSizeF points = document_->pagePointSize(page);
        if (points.isEmpty())
            continue;
        const QRect area = painter.viewport();
        // Keeps the page's proportions: a 612 by 792 point page on a 2400 by 3000 area becomes
        // 2318 by 3000, placed at the top left. The scale below, here about 3.79, turns points on
        // the page into units of the printer.
        const QSize fitted = points.scaled(QSizeF(area.size()), Qt::KeepAspectRatio).toSize();
        const QRectF target(area.topLeft(), fitted);
        // The page's text goes where the page shows it, invisible and under
        // its picture: a PDF print-out keeps text that can be found and
        // copied.
        const double scale = target.width() / points.width();
        painter.save();
        painter.setPen(QColor(0, 0, 0, 0));
        for (const TTextLine& line : LinesOf(document_->getAllText(page).text())) {
            // Asks the document for the line's place on the page by character index, which is why
            // LinesOf keeps the start of each line.
            const QRectF bounds =
                document_->getSelectionAtIndex(page, line.Start, line.Text.size()).boundingRectangle();
            if (bounds.isEmpty())
                continue;
            const QRectF where(target.left() + bounds.left() * scale, target.top() + bounds.top() * scale,
                               bounds.width() * scale, bounds.height() * scale);
            QFont font = painter.font();
            // The font size is estimated from the line's height. Qt wants a pixel size above zero,
            // hence the lower bound of 1.
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(where.height() * 0.8))));
            // Letter spacing turns ligatures off: "fi" stays two letters
            // for whoever copies the text.
            font.setLetterSpacing(QFont::AbsoluteSpacing, kTextLayerSpacing);
            painter.setFont(font);
            // Measured with the final font, letter spacing included, since the stretch below is
            // worked out from it.
            const double natural = painter.fontMetrics().horizontalAdvance(line.Text);
            painter.save();
            painter.translate(where.left(), where.bottom() - painter.fontMetrics().descent());
            if (natural > 0)
                painter.scale(where.width() / natural, 1.0);
            painter.drawText(QPointF(0, 0), line.Text);
            painter.restore();
        }
        painter.restore();
        // The picture's size follows the capped resolution, not the paper area, and drawImage
        // stretches it to fit. At 200 dpi a 612 by 792 point page is rendered at 1700 by 2200
        // pixels.
        const QSize pixels = (points * dpi / kPointsPerInch).toSize();
        painter.drawImage(target, document_->render(page, pixels));
        ++drawn;
    }
    painter.end();
    return drawn;
}

} // namespace torvane
