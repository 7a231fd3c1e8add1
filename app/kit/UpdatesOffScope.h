#pragma once
// TUpdatesOffScope: a widget (a grid, a tree) without repaints for a scope,
// also when the scope ends by an exception. Only the widget's own switch
// counts, not updatesEnabled(): that one is also off while the main window's
// updates are locked, and restoring it would keep the widget off for good.
// Scopes over one widget may overlap and end in any order: the widget's
// updates come back as they were before the first once the last ends.
#include <QPointer>
#include <QWidget>

namespace torvane {

class TUpdatesOffScope {
public:
    explicit TUpdatesOffScope(QWidget* widget) : widget_(widget) {
        const int held = widget_->property(kHeld).toInt();
        if (held == 0)
            widget_->setProperty(kWasEnabled, !widget_->testAttribute(Qt::WA_ForceUpdatesDisabled));
        widget_->setProperty(kHeld, held + 1);
        widget_->setUpdatesEnabled(false);
    }
    ~TUpdatesOffScope() {
        if (!widget_)
            return;
        const int held = widget_->property(kHeld).toInt() - 1;
        widget_->setProperty(kHeld, held > 0 ? QVariant(held) : QVariant());
        if (held <= 0)
            widget_->setUpdatesEnabled(widget_->property(kWasEnabled).toBool());
    }
    TUpdatesOffScope(const TUpdatesOffScope&) = delete;
    TUpdatesOffScope& operator=(const TUpdatesOffScope&) = delete;

private:
    static constexpr const char* kHeld = "torvaneUpdatesOffScopes";
    static constexpr const char* kWasEnabled = "torvaneUpdatesOnBeforeScopes";
    QPointer<QWidget> widget_;
};

} // namespace torvane
