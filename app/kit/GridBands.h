#pragma once
// TGridBandHeader: a grid's column header with an optional row of bands
// above the column captions: each band a caption over a set of columns.
// Hiding a band hides its columns (and showing it shows them again); the
// band row itself can be shown or not. Every TGridView has one (BandHeader);
// without bands it is a plain header.
#include <QHeaderView>
#include <QString>
#include <vector>

namespace torvane {

class TGridView;

struct TGridBand {
    QString Caption;
    // Logical column indexes, in the order the band shows them.
    std::vector<int> Columns;
    bool Visible = true;
};

class TGridBandHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TGridBandHeader(QWidget* parent = nullptr);

    // Replaces the bands; the columns of a hidden band are hidden.
    void SetBands(std::vector<TGridBand> bands);
    const std::vector<TGridBand>& Bands() const { return bands_; }
    // The band holding a column; -1 when none.
    int BandOfColumn(int column) const;
    // -1 when no band has that caption.
    int IndexOfBand(const QString& caption) const;
    bool IsBandVisible(int band) const;
    // Hides or shows the band with its columns; a column hidden on its own
    // stays hidden when its band is shown again.
    void SetBandVisible(int band, bool visible);
    // Hides or shows a column of a band and keeps it so for the band.
    void SetColumnVisible(int column, bool visible);

    // The row of band captions (off: the header shows captions only).
    bool BandHeadersVisible() const { return bandHeadersVisible_; }
    void SetBandHeadersVisible(bool visible);
    // The height of the band row; 0 when it is not shown or there are none.
    int BandRowHeight() const;
    // The visible stretch of a band in viewport coordinates; one rectangle
    // per run of adjacent shown columns (empty for a hidden band).
    std::vector<QRect> BandRects(int band) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void ApplyColumnVisibility();
    void PaintBand(QPainter& painter, const QRect& rect, const QString& caption) const;

    std::vector<TGridBand> bands_;
    std::vector<int> hiddenOnTheirOwn_;
    bool bandHeadersVisible_ = true;
};

// The band header of a grid.
TGridBandHeader* BandHeader(const TGridView* grid);

} // namespace torvane
