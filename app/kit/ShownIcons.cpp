#include "app/kit/ShownIcons.h"

#include <QAbstractButton>
#include <QTabBar>

#include "app/kit/SlicedWork.h"

namespace torvane {

namespace {

// The icon's picture at the size the widget draws it: an icon keeps what it
// painted, so the paint finds it ready.
void DrawIcons(QWidget& widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        if (!button->icon().isNull())
            button->icon().pixmap(button->iconSize());
    } else if (auto* tabs = qobject_cast<QTabBar*>(&widget)) {
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->isTabVisible(tab) && !tabs->tabIcon(tab).isNull())
                tabs->tabIcon(tab).pixmap(tabs->iconSize());
    }
}

} // namespace

TShownIcons::TShownIcons(QWidget& window) {
    for (QWidget* widget : window.findChildren<QWidget*>())
        if ((qobject_cast<QAbstractButton*>(widget) || qobject_cast<QTabBar*>(widget)) && widget->isVisibleTo(&window))
            widgets_.emplace_back(widget);
}

bool TShownIcons::DrawSome(const TSliceBudget& budget) {
    while (next_ < widgets_.size()) {
        if (QWidget* widget = widgets_[next_++])
            DrawIcons(*widget);
        if (budget.Spent())
            break;
    }
    return next_ < widgets_.size();
}

} // namespace torvane
