#include "VerticalScrollBox.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace torvane {

TVerticalScrollBox::TVerticalScrollBox(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content's layout changes reach the viewport; the box's own
    // minimum changes with them.
    viewport()->installEventFilter(this);
}

int TVerticalScrollBox::ContentWidth(int contentWidth) const {
    // The scroll bar's room is kept even while it is hidden, so the content
    // is not cut when it appears.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return contentWidth + bar + 2 * frameWidth();
}

QSize TVerticalScrollBox::minimumSizeHint() const {
    QSize hint = QScrollArea::minimumSizeHint();
    if (QWidget* content = widget())
        hint.setWidth(std::max(hint.width(), ContentWidth(content->minimumSizeHint().width())));
    return hint;
}

QSize TVerticalScrollBox::sizeHint() const {
    QSize hint = QScrollArea::sizeHint();
    if (QWidget* content = widget())
        hint.setWidth(std::max(hint.width(), ContentWidth(content->sizeHint().width())));
    return hint;
}

bool TVerticalScrollBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace torvane
