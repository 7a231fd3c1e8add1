/*
 * Drops a visible tab widget's layout requests while a fresh LayoutInputs snapshot equals the one
 * in laidOutFor_. The first visible request passes, as the optional is still empty.
 */
#include "RibbonTabs.h"

#include <QEvent>
#include <QTabBar>

namespace torvane {

TRibbonTabs::TLayoutInputs TRibbonTabs::LayoutInputs() const {
    TLayoutInputs inputs;
    inputs.Size = size();
    inputs.TabBar = tabBar()->sizeHint();
    inputs.TabBarShown = tabBar()->isVisibleTo(this);
    if (const QWidget* corner = cornerWidget(Qt::TopLeftCorner))
        inputs.LeftCorner = corner->sizeHint();
    if (const QWidget* corner = cornerWidget(Qt::TopRightCorner))
        inputs.RightCorner = corner->sizeHint();
    inputs.Hint = sizeHint();
    inputs.MinimumHint = minimumSizeHint();
    return inputs;
}

bool TRibbonTabs::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest && isVisible()) {
        const TLayoutInputs inputs = LayoutInputs();
        // Going straight to QWidget skips the layout work QTabWidget would do for this event.
        if (laidOutFor_ == inputs)
            return QWidget::event(event);
        laidOutFor_ = inputs;
    }
    return QTabWidget::event(event);
}

} // namespace torvane
