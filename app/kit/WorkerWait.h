#pragma once
// A call that has to finish before the window's code can go on (a save, a
// status check, a look-up) but may wait on something outside for long: it
// runs on a worker while the window's thread keeps painting and handling its
// events, user input held back until it ends (so nothing is typed or clicked
// into a window that is saving, and no window is closed by the user). An answer that comes at once is taken
// without turning the event loop. Once the wait has taken a second, a
// notice over the active window says what it waits for and for how long
// ("Waiting for QuickBooks to answer … 12 s").
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace torvane {

class TProgressNotice;

// The notice of a wait: "<waiting for> … <seconds> s", counted from its
// making, over the widget (a window of its own without one); shown once the
// wait has taken TProgressNotice::kDelay.
class TWaitNotice {
public:
    TWaitNotice(QWidget* over, QString waitingFor);
    ~TWaitNotice();
    TWaitNotice(const TWaitNotice&) = delete;
    TWaitNotice& operator=(const TWaitNotice&) = delete;

    // The notice's frame (named "WaitNotice").
    TProgressNotice& Notice() const { return *notice_; }

private:
    std::unique_ptr<TProgressNotice> notice_;
};

// How long the window's thread waits for an answer without handling events.
inline constexpr std::chrono::milliseconds kQuickAnswer{40};

// Runs work on a worker and returns once it ended, raising what it raised.
// On the window's thread the thread handles its events meanwhile (not user
// input) under the notice; answers false on any other thread, where nothing
// was run (the caller runs it in place).
bool WaitOnWorker(const QString& waitingFor, const std::function<void()>& work);

} // namespace torvane
