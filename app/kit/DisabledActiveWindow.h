#pragma once
// TDisabledActiveWindow: the window active when the scope starts is disabled
// for the scope (a long accounting operation, a search) and enabled again
// however the scope ends.
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace torvane {

class TDisabledActiveWindow {
public:
    TDisabledActiveWindow() : window_(QApplication::activeWindow()) {
        if (window_)
            window_->setEnabled(false);
    }
    ~TDisabledActiveWindow() {
        if (window_)
            window_->setEnabled(true);
    }
    TDisabledActiveWindow(const TDisabledActiveWindow&) = delete;
    TDisabledActiveWindow& operator=(const TDisabledActiveWindow&) = delete;

private:
    QPointer<QWidget> window_;
};

} // namespace torvane
