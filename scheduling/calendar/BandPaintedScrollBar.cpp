#include "scheduling/calendar/BandPaintedScrollBar.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

// Device lines of one band: the raster engine hands a fill of more than
// about 96 lines to its thread pool.
constexpr int kBandDeviceLines = 64;

} // namespace

TBandPaintedScrollBar::TBandPaintedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void TBandPaintedScrollBar::paintEvent(QPaintEvent* event) {
    // A bar lying down is a few lines high: nothing to split.
    if (orientation() != Qt::Vertical || underMouse() || isSliderDown() ||
        QApplication::mouseButtons() != Qt::NoButton) {
        QScrollBar::paintEvent(event);
        return;
    }
    // The options QScrollBar's own paint gives the style, with no part
    // hovered or pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const qreal ratio = devicePixelRatioF();
    const int band = std::max(1, static_cast<int>(std::floor(kBandDeviceLines / ratio)));
    QImage image(QSize(width(), band) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(this);
    const QRect dirty = event->rect();
    for (int top = dirty.top() - dirty.top() % band; top <= dirty.bottom(); top += band) {
        image.fill(Qt::transparent);
        {
            QPainter bandPainter(&image);
            bandPainter.translate(0, -top);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &bandPainter, this);
        }
        painter.drawImage(QPoint(0, top), image);
    }
}

} // namespace torvane
