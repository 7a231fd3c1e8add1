#pragma once
// TGridUpdateBracket: a grid (any widget) without repaints for a scope, also
// when the scope ends by an exception. Only the grid's own switch counts,
// not updatesEnabled(): that one is also off while the main window's updates
// are locked, and restoring it would keep the grid off for good.
#include <QWidget>

namespace torvane {

class TGridUpdateBracket {
public:
    explicit TGridUpdateBracket(QWidget* grid)
        : grid_(grid), wasEnabled_(!grid->testAttribute(Qt::WA_ForceUpdatesDisabled)) {
        grid_->setUpdatesEnabled(false);
    }
    ~TGridUpdateBracket() { grid_->setUpdatesEnabled(wasEnabled_); }
    TGridUpdateBracket(const TGridUpdateBracket&) = delete;
    TGridUpdateBracket& operator=(const TGridUpdateBracket&) = delete;

private:
    QWidget* grid_;
    bool wasEnabled_;
};

} // namespace torvane
