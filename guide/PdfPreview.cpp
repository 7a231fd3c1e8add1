#include "PdfPreview.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrinter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// Pages go to the printer as pictures of at most this resolution: enough
// for paper, and a letter page stays a few megabytes.
constexpr int kMaxPrintDpi = 200;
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

} // namespace

TPdfPreview::TPdfPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("PdfPreview");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildBar();
    view_ = new QPdfView(this);
    view_->setObjectName("PdfView");
    view_->setFrameShape(QFrame::NoFrame);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view_->setDocument(&document_);
    layout->addWidget(view_);
    connect(view_->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this] { ShowPageNumber(); });
}

TPdfPreview::~TPdfPreview() {
    // The view lets go of the document before the document goes.
    view_->setDocument(nullptr);
}

void TPdfPreview::BuildBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName("PdfBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    QToolButton* previous = MakeBarButton(bar, "PreviousPageButton", "<", "Previous page");
    QToolButton* next = MakeBarButton(bar, "NextPageButton", ">", "Next page");
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName("PageBox");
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
    connect(pageBox_, &QSpinBox::editingFinished, this, [this] { GoToPage(pageBox_->value() - 1); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { SetZoom(view_->zoomFactor() / kZoomStep); });
    connect(zoomIn, &QToolButton::clicked, this, [this] { SetZoom(view_->zoomFactor() * kZoomStep); });
    connect(fitWidth, &QToolButton::clicked, this, [this] { view_->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    connect(fitPage, &QToolButton::clicked, this, [this] { view_->setZoomMode(QPdfView::ZoomMode::FitInView); });
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] { FindNext(findEdit_->text()); });
}

bool TPdfPreview::Load(const QString& path) {
    selection_.clear();
    text_.clear();
    if (document_.load(path) != QPdfDocument::Error::None || document_.pageCount() <= 0) {
        document_.close();
        return false;
    }
    QStringList pages;
    for (int page = 0; page < document_.pageCount(); ++page)
        pages << document_.getAllText(page).text();
    text_ = pages.join(QLatin1Char('\n'));
    pageBox_->setRange(1, document_.pageCount());
    pageCountLabel_->setText(QString("of %1").arg(document_.pageCount()));
    ShowPageNumber();
    return true;
}

int TPdfPreview::CurrentPage() const { return view_->pageNavigator()->currentPage(); }

void TPdfPreview::GoToPage(int page) {
    if (page < 0 || page >= document_.pageCount())
        return;
    view_->pageNavigator()->jump(page, QPointF(), view_->pageNavigator()->currentZoom());
    ShowPageNumber();
}

void TPdfPreview::ShowPageNumber() {
    const QSignalBlocker quiet(pageBox_);
    pageBox_->setValue(CurrentPage() + 1);
}

void TPdfPreview::SetZoom(double factor) {
    view_->setZoomMode(QPdfView::ZoomMode::Custom);
    view_->setZoomFactor(std::clamp(factor, kMinZoom, kMaxZoom));
}

void TPdfPreview::SelectAll() { selection_ = text_; }

void TPdfPreview::CopySelection() const {
    if (!selection_.isEmpty())
        QApplication::clipboard()->setText(selection_);
}

bool TPdfPreview::FindNext(const QString& text) {
    const int count = document_.pageCount();
    if (text.trimmed().isEmpty() || count <= 0)
        return false;
    const int from = CurrentPage();
    for (int step = 1; step <= count; ++step) {
        const int page = (from + step) % count;
        if (document_.getAllText(page).text().contains(text, Qt::CaseInsensitive)) {
            GoToPage(page);
            return true;
        }
    }
    return false;
}

int TPdfPreview::DrawPages(QPrinter& printer) {
    const int count = document_.pageCount();
    int first = 0;
    int last = count - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() - 1 : last);
    }
    if (first > last)
        return 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const int dpi = std::min(printer.resolution(), kMaxPrintDpi);
    int drawn = 0;
    for (int page = first; page <= last; ++page) {
        if (drawn > 0)
            printer.newPage();
        const QSizeF points = document_.pagePointSize(page);
        if (points.isEmpty())
            continue;
        const QRect area = painter.viewport();
        const QSize fitted = points.scaled(QSizeF(area.size()), Qt::KeepAspectRatio).toSize();
        const QRectF target(area.topLeft(), fitted);
        // The page's text goes where the page shows it, invisible and under
        // its picture: a PDF print-out keeps text that can be found and
        // copied.
        const double scale = target.width() / points.width();
        painter.save();
        painter.setPen(QColor(0, 0, 0, 0));
        for (const TTextLine& line : LinesOf(document_.getAllText(page).text())) {
            const QRectF bounds = document_.getSelectionAtIndex(page, line.Start, line.Text.size()).boundingRectangle();
            if (bounds.isEmpty())
                continue;
            const QRectF where(target.left() + bounds.left() * scale, target.top() + bounds.top() * scale,
                               bounds.width() * scale, bounds.height() * scale);
            QFont font = painter.font();
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(where.height() * 0.8))));
            // Letter spacing turns ligatures off: "fi" stays two letters
            // for whoever copies the text.
            font.setLetterSpacing(QFont::AbsoluteSpacing, kTextLayerSpacing);
            painter.setFont(font);
            const double natural = painter.fontMetrics().horizontalAdvance(line.Text);
            painter.save();
            painter.translate(where.left(), where.bottom() - painter.fontMetrics().descent());
            if (natural > 0)
                painter.scale(where.width() / natural, 1.0);
            painter.drawText(QPointF(0, 0), line.Text);
            painter.restore();
        }
        painter.restore();
        const QSize pixels = (points * dpi / kPointsPerInch).toSize();
        painter.drawImage(target, document_.render(page, pixels));
        ++drawn;
    }
    painter.end();
    return drawn;
}

} // namespace torvane
