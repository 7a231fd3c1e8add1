/*
 * Turns a drag with the left button into a fixed height for the panel. The press records the
 * pointer's position and the panel's height, each move of the drag works out a new height from
 * those two, and the release hands the result to OnHeightChosen; dragging_ ties the three
 * together.
 */
#include "app/kit/PanelSizeGrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace torvane {

namespace {

// What the page keeps above the panel.
constexpr int kRoomAbove = 80;

} // namespace

TPanelSizeGrip::TPanelSizeGrip(QWidget* panel, int minimumHeight)
    : QWidget(panel), panel_(panel), minimumHeight_(minimumHeight) {
    setObjectName(QStringLiteral("SizeGrip"));
    setFixedHeight(kThickness);
    setCursor(Qt::SizeVerCursor);
    setToolTip(QStringLiteral("Drag to resize"));
}

int TPanelSizeGrip::BoundedHeight(int wanted) const {
    const QWidget* page = panel_->parentWidget();
    // With a minimum of 150, a page 600 high allows up to 520, and one 200 high (120 left) just
    // 150. The upper bound never falls below the minimum, as std::clamp needs.
    const int most = page ? std::max(minimumHeight_, page->height() - kRoomAbove) : wanted;
    return std::clamp(wanted, minimumHeight_, std::max(minimumHeight_, most));
}

void TPanelSizeGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    // In screen coordinates, since the grip itself moves with the panel's edge during the drag.
    startY_ = static_cast<int>(event->globalPosition().y());
    startHeight_ = panel_->height();
}

void TPanelSizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return QWidget::mouseMoveEvent(event);
    // The grip is the panel's top edge: dragging up makes it taller.
    const int moved = static_cast<int>(event->globalPosition().y()) - startY_;
    // From a height of 200, a pointer 30 further up (moved is -30) asks for 230.
    panel_->setFixedHeight(BoundedHeight(startHeight_ - moved));
}

void TPanelSizeGrip::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    if (OnHeightChosen)
        OnHeightChosen(panel_->height());
}

void TPanelSizeGrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    // A few dots in the middle say the edge can be dragged.
    const int middle = width() / 2;
    for (int i = -2; i <= 2; ++i)
        painter.drawPoint(middle + i * 4, height() / 2);
}

} // namespace torvane
