#pragma once
// TDisabledActiveWindow: the window active when the scope starts is disabled
// for the scope (a long accounting call, during which the package may show a
// dialog of its own) and gets back the state it had however the scope ends.
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace torvane {

class TDisabledActiveWindow {
public:
    TDisabledActiveWindow() : window_(QApplication::activeWindow()) {
        if (!window_)
            return;
        wasEnabled_ = window_->isEnabled();
        window_->setEnabled(false);
    }
    ~TDisabledActiveWindow() {
        if (window_)
            window_->setEnabled(wasEnabled_);
    }
    TDisabledActiveWindow(const TDisabledActiveWindow&) = delete;
    TDisabledActiveWindow& operator=(const TDisabledActiveWindow&) = delete;

private:
    QPointer<QWidget> window_;
    bool wasEnabled_ = true;
};

} // namespace torvane
