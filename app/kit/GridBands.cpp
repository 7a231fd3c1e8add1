/*
 * Adds a row of bands above a grid's column captions and hides or shows columns along with their
 * band. The bands and a list of columns hidden on their own are the state, and a banded column is
 * shown only when both allow it. Changes to either set the header's hidden sections, which
 * painting then reads. The size hint grows by the band row, the captions are painted below it, and
 * the bands are drawn into the strip left free at the top.
 */
#include "GridBands.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

#include "app/kit/GridView.h"

namespace torvane {

TGridBandHeader::TGridBandHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // What a tree view's own header starts with.
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The last shown column takes up the width left over at the right.
    setStretchLastSection(true);
    // A band spans several sections: repaint the whole row when one changes.
    connect(this, &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
    connect(this, &QHeaderView::sectionMoved, viewport(), qOverload<>(&QWidget::update));
}

void TGridBandHeader::SetBands(std::vector<TGridBand> bands) {
    bands_ = std::move(bands);
    // The list of columns hidden on their own outlives the old bands, so such a column stays
    // hidden if the new bands hold it.
    ApplyColumnVisibility();
    updateGeometries();
    viewport()->update();
    // The tree view places its header by the size hint.
    if (auto* view = qobject_cast<QAbstractItemView*>(parentWidget()))
        view->updateGeometry();
    // The header's height may have changed with the bands, and this signal tells listeners such as
    // the tree view to lay themselves out again.
    emit geometriesChanged();
}

int TGridBandHeader::BandOfColumn(int column) const {
    for (std::size_t band = 0; band < bands_.size(); ++band) {
        const auto& columns = bands_[band].Columns;
        if (std::find(columns.begin(), columns.end(), column) != columns.end())
            return static_cast<int>(band);
    }
    return -1;
}

int TGridBandHeader::IndexOfBand(const QString& caption) const {
    for (std::size_t band = 0; band < bands_.size(); ++band)
        if (bands_[band].Caption == caption)
            return static_cast<int>(band);
    return -1;
}

bool TGridBandHeader::IsBandVisible(int band) const {
    return band >= 0 && band < static_cast<int>(bands_.size()) && bands_[static_cast<std::size_t>(band)].Visible;
}

void TGridBandHeader::SetBandVisible(int band, bool visible) {
    if (band < 0 || band >= static_cast<int>(bands_.size()))
        return;
    bands_[static_cast<std::size_t>(band)].Visible = visible;
    ApplyColumnVisibility();
    viewport()->update();
}

void TGridBandHeader::SetColumnVisible(int column, bool visible) {
    // The list holds a column at most once: it is added only when absent, so a single erase is
    // enough to show it again.
    auto own = std::find(hiddenOnTheirOwn_.begin(), hiddenOnTheirOwn_.end(), column);
    if (visible && own != hiddenOnTheirOwn_.end())
        hiddenOnTheirOwn_.erase(own);
    else if (!visible && own == hiddenOnTheirOwn_.end())
        hiddenOnTheirOwn_.push_back(column);
    const int band = BandOfColumn(column);
    // A column shown while its band is hidden stays out of sight, but it is off the list, so it
    // appears when the band does.
    setSectionHidden(column, !visible || (band >= 0 && !IsBandVisible(band)));
    viewport()->update();
}

// Sets the hidden state of the banded columns afresh from the two sources. Columns in no band are
// left as they are. A banded column hidden by a direct setSectionHidden call is not on the list,
// so the next pass shows it again; use SetColumnVisible instead.
void TGridBandHeader::ApplyColumnVisibility() {
    for (const TGridBand& band : bands_)
        for (int column : band.Columns) {
            const bool own =
                std::find(hiddenOnTheirOwn_.begin(), hiddenOnTheirOwn_.end(), column) != hiddenOnTheirOwn_.end();
            setSectionHidden(column, !band.Visible || own);
        }
}

void TGridBandHeader::SetBandHeadersVisible(bool visible) {
    if (bandHeadersVisible_ == visible)
        return;
    bandHeadersVisible_ = visible;
    updateGeometries();
    viewport()->update();
    emit geometriesChanged();
}

// Size hint, caption offset and band rectangles take the height from here, so they agree. A font
// 16 pixels high gives a row of 24, and without bands or with the row off it is 0.
int TGridBandHeader::BandRowHeight() const {
    if (!bandHeadersVisible_ || bands_.empty())
        return 0;
    return fontMetrics().height() + 8;
}

QSize TGridBandHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + BandRowHeight());
    return size;
}

// Walks the columns in the order shown and joins neighbours of the band into one run. With columns
// 0, 1 and 2 in the band and the order 0, 5, 1, 2, the result is one rectangle for 0 and one for 1
// and 2.
std::vector<QRect> TGridBandHeader::BandRects(int band) const {
    std::vector<QRect> rects;
    if (!IsBandVisible(band))
        return rects;
    const int height = BandRowHeight();
    QRect run;
    for (int visual = 0; visual < count(); ++visual) {
        const int column = logicalIndex(visual);
        // A hidden column does not end a run: if column 5 of that example is hidden, the band is a
        // single rectangle.
        if (isSectionHidden(column))
            continue;
        const QRect cell(sectionViewportPosition(column), 0, sectionSize(column), height);
        if (BandOfColumn(column) != band) {
            if (run.isValid())
                rects.push_back(run);
            run = {};
            continue;
        }
        run = run.isValid() ? run.united(cell) : cell;
    }
    // A run that reaches the last column meets no foreign column to close it, so it is added here.
    if (run.isValid())
        rects.push_back(run);
    return rects;
}

void TGridBandHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // Moves the top edge of the caption down by the band row. With a row height of 0 the section
    // is painted as in a plain header.
    QHeaderView::paintSection(painter, rect.adjusted(0, BandRowHeight(), 0, 0), logicalIndex);
}

void TGridBandHeader::paintEvent(QPaintEvent* event) {
    // The base class paints the captions first. Its painter on the viewport must be finished
    // before the one below starts.
    QHeaderView::paintEvent(event);
    const int height = BandRowHeight();
    if (height == 0)
        return;
    QPainter painter(viewport());
    // Columns outside every band get an empty band cell of their own.
    for (int visual = 0; visual < count(); ++visual) {
        const int column = logicalIndex(visual);
        if (!isSectionHidden(column) && BandOfColumn(column) < 0)
            PaintBand(painter, QRect(sectionViewportPosition(column), 0, sectionSize(column), height), {});
    }
    for (std::size_t band = 0; band < bands_.size(); ++band)
        for (const QRect& rect : BandRects(static_cast<int>(band)))
            PaintBand(painter, rect, bands_[band].Caption);
}

void TGridBandHeader::PaintBand(QPainter& painter, const QRect& rect, const QString& caption) const {
    QStyleOptionHeader option;
    // Takes palette, font and state from the header, so a band looks like the column captions. The
    // fields set after it must follow, or this call could overwrite them.
    initStyleOption(&option);
    option.rect = rect;
    option.text = caption;
    option.textAlignment = Qt::AlignCenter;
    option.section = 0;
    option.position = QStyleOptionHeader::Middle;
    option.sortIndicator = QStyleOptionHeader::None;
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}

TGridBandHeader* BandHeader(const TGridView* grid) { return qobject_cast<TGridBandHeader*>(grid->header()); }

} // namespace torvane
