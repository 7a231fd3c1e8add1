/*
 * Shows finished remote calls in a grid that reads straight from a TMethodCallLog. AddCall and
 * ClearLabelClick change nothing but the log; the log's callbacks let TLogModel announce the
 * change around it, and the view then reads the rows back through data(). The model borrows the
 * log and occupies its four callback slots, so it must be destroyed before the log. Column widths
 * are derived anew from the viewport's width whenever that is resized.
 */
#include "fLog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "app/kit/GridHelpers.h"
#include "app/kit/GridView.h"
#include "utils/kbxStringFuncs.h"
#include "utils/widgets/QtText.h"
#include "utils/widgets/uImageEx.h"

namespace torvane {

namespace {

// These values are the model's column indexes. kColumnCount must stay last, because columnCount()
// returns it.
enum { kColumnMethod, kColumnSize, kColumnDuration, kColumnCount };

// An unknown value becomes a null variant and not 0, so it stays distinct from a call that really
// measured zero.
QVariant Number(const std::optional<std::int64_t>& value) {
    return value ? QVariant(static_cast<qlonglong>(*value)) : QVariant();
}

// The gradient band above the grid.
class TLogHeaderBand : public QWidget {
public:
    explicit TLogHeaderBand(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("HeaderPanel")); }

protected:
    // Colours and height are read at each paint, so a new palette or size needs no extra handling.
    // The line sits at height() - 1, the last visible pixel row: row 21 of a band 22 pixels high.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, palette().color(QPalette::Light));
        gradient.setColorAt(1, palette().color(QPalette::Button));
        painter.fillRect(rect(), gradient);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
};

} // namespace

TLogModel::TLogModel(TMethodCallLog& log, QObject* parent) : QAbstractTableModel(parent), log_(log) {
    // The range 0..0 says that a new call enters at the top. Qt needs the begin call while
    // rowCount() still gives the old number and the end call after the row is in, hence the pair
    // of callbacks.
    log_.OnBeforeAdd = [this] { beginInsertRows(QModelIndex(), 0, 0); };
    log_.OnAfterAdd = [this] { endInsertRows(); };
    // A reset also works for an empty log, where a range of removed rows could not be stated.
    log_.OnBeforeClear = [this] { beginResetModel(); };
    log_.OnAfterClear = [this] { endResetModel(); };
}

TLogModel::~TLogModel() {
    // The callbacks capture this model, and the log lives on after it, so they must be emptied
    // here or the next Add would call into a destroyed object.
    log_.OnBeforeAdd = nullptr;
    log_.OnAfterAdd = nullptr;
    log_.OnBeforeClear = nullptr;
    log_.OnAfterClear = nullptr;
}

int TLogModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(log_.Count());
}

int TLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TLogModel::data(const QModelIndex& index, int role) const {
    // An index kept from before a Clear can point past the rows there are now; it gets an empty
    // value instead of reaching the log.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TMethodCallRow& row = log_.Row(static_cast<std::size_t>(index.row()));
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case kColumnMethod:
            return Q(row.Method);
        case kColumnSize:
            return Q(TMethodCallLog::SizeText(row.Size));
        case kColumnDuration:
            return Q(TMethodCallLog::DurationText(row.Milliseconds));
        }
    } else if (role == Qt::EditRole) {
        switch (index.column()) {
        case kColumnMethod:
            return Q(row.Method);
        case kColumnSize:
            return Number(row.Size);
        case kColumnDuration:
            return Number(row.Milliseconds);
        }
    } else if (role == Qt::TextAlignmentRole && index.column() != kColumnMethod) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant TLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kColumnMethod:
        return QStringLiteral("Method");
    case kColumnSize:
        return QStringLiteral("Size");
    case kColumnDuration:
        return QStringLiteral("Duration");
    }
    return {};
}

TLogFrame::TLogFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LogFrame"));
    model_ = new TLogModel(log_, this);

    header_ = new TLogHeaderBand(this);
    auto* headerLayout = new QHBoxLayout(header_);
    headerLayout->setContentsMargins(4, 3, 4, 3);
    headerLayout->setSpacing(0);
    headerImage_ = new TImageEx(header_);
    headerImage_->setObjectName(QStringLiteral("HeaderImage"));
    headerImage_->SetTransparent(true);
    headerImage_->setFixedSize(16, 16);
    headerImage_->SetImageIndex(kHeaderImageIndex);
    headerLayout->addWidget(headerImage_);
    clearLabel_ = new QLabel(QStringLiteral("      Click to clear method call log"), header_);
    clearLabel_->setObjectName(QStringLiteral("ClearLabel"));
    clearLabel_->setCursor(Qt::PointingHandCursor);
    clearLabel_->setAttribute(Qt::WA_TranslucentBackground);
    // QLabel has no clicked signal, so eventFilter() watches for the mouse release.
    clearLabel_->installEventFilter(this);
    headerLayout->addWidget(clearLabel_, 1);

    grid_ = new TGridView(this);
    grid_->setObjectName(QStringLiteral("LogGrid"));
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->SetSourceModel(model_);
    SetupGridView(grid_, false);
    // The newest call stays on top: the log is never re-sorted.
    grid_->setSortingEnabled(false);
    grid_->header()->setSortIndicatorShown(false);
    grid_->header()->setStretchLastSection(false);
    grid_->SetFooterSummary(kColumnMethod, TSummaryKind::Count);
    grid_->SetFooterSummary(kColumnSize, TSummaryKind::Sum);
    grid_->SetFooterSummary(kColumnDuration, TSummaryKind::Sum);
    // Turns the numeric sums back into words. Counts and negative sums keep the grid's own text;
    // other sums lose their fraction first, so 1536.7 in the size column is formatted as 1536
    // bytes.
    grid_->SetFooterTextFunction([](int column, TSummaryKind kind, double value, const QString& text) {
        if (kind == TSummaryKind::Count || column == kColumnMethod)
            return text;
        const double whole = std::trunc(value);
        if (whole < 0)
            return text;
        const auto count = static_cast<std::int64_t>(whole);
        return Q(column == kColumnSize ? FormatByteSize(count) : FormatDuration(count));
    });
    grid_->SetFooterVisible(true);
    // The viewport is watched and not the frame, because it also narrows when a vertical scroll
    // bar appears.
    grid_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(grid_, 1);

    UpdateLinkColor(palette().color(QPalette::Link));
    FitColumns();
}

TLogFrame::~TLogFrame() {
    // The grid and the model refer to the log, which goes before the children.
    // The grid's viewport sends events while the grid is taken apart: by then
    // they must not reach this frame's filter, which asks the grid about them.
    grid_->viewport()->removeEventFilter(this);
    clearLabel_->removeEventFilter(this);
    // The view goes before its model, and the model's destructor then empties the callbacks while
    // log_ still exists.
    delete grid_;
    delete model_;
}

void TLogFrame::AddCall(const std::string& method, std::optional<std::int64_t> size,
                        std::optional<std::int64_t> milliseconds) {
    log_.Add(method, size, milliseconds);
}

void TLogFrame::ClearLabelClick() { log_.Clear(); }

void TLogFrame::SetImages(TImageList* images16) { headerImage_->SetImages(images16); }

void TLogFrame::UpdateLinkColor(const QColor& color) {
    QPalette palette = clearLabel_->palette();
    palette.setColor(QPalette::WindowText, color);
    clearLabel_->setPalette(palette);
}

// The resize is passed on after the columns are fitted, since the grid needs it too. The
// left-button release on the label ends here; other buttons do nothing special.
bool TLogFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    if (watched == clearLabel_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ClearLabelClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TLogFrame::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

// Shares the width 307 : 93 : 144, total 544. At 1000 pixels the size column gets 93000 / 544 =
// 170 and the duration column 144000 / 544 = 264, both rounded down; the method column takes the
// remaining 566, so the three fill the viewport without a gap.
void TLogFrame::FitColumns() {
    const int available = grid_->viewport()->width();
    const int total = kMethodWidth + kSizeWidth + kDurationWidth;
    if (available <= 0)
        return;
    const int size = available * kSizeWidth / total;
    const int duration = available * kDurationWidth / total;
    grid_->setColumnWidth(kColumnSize, size);
    grid_->setColumnWidth(kColumnDuration, duration);
    grid_->setColumnWidth(kColumnMethod, available - size - duration);
}

} // namespace torvane
