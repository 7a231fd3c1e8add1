#pragma once
// A standing scroll bar that paints in bands a few dozen lines high, each
// drawn into an image of its own and copied onto the bar: the same pixels
// as the style's one paint, but Qt's raster engine splits a fill taller
// than about a hundred lines across its thread pool and the window's thread
// waits for those threads, which on a busy machine takes milliseconds for a
// bar as tall as the day view's. A band that low is filled on the window's
// thread alone. While the pointer is on the bar or a mouse button is down,
// the bar shows the part it is over or pressed, which only Qt's own paint
// knows: then, and lying down, it paints as any scroll bar.
#include <QScrollBar>

namespace torvane {

class TBandPaintedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TBandPaintedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace torvane
