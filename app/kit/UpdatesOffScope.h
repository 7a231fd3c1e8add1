#pragma once
// TUpdatesOffScope: a widget (a grid, a tree) without repaints for a scope,
// also when the scope ends by an exception. Only the widget's own switch
// counts, not updatesEnabled(): that one is also off while the main window's
// updates are locked, and restoring it would keep the widget off for good.
#include <QWidget>

namespace torvane {

class TUpdatesOffScope {
public:
    explicit TUpdatesOffScope(QWidget* widget)
        : widget_(widget), wasEnabled_(!widget->testAttribute(Qt::WA_ForceUpdatesDisabled)) {
        widget_->setUpdatesEnabled(false);
    }
    ~TUpdatesOffScope() { widget_->setUpdatesEnabled(wasEnabled_); }
    TUpdatesOffScope(const TUpdatesOffScope&) = delete;
    TUpdatesOffScope& operator=(const TUpdatesOffScope&) = delete;

private:
    QWidget* widget_;
    bool wasEnabled_;
};

} // namespace torvane
