#pragma once
// Work of the window's thread cut into slices, so the window stays live: a
// step runs, returns to the event loop, and runs again until it says it is
// done. A step keeps to its TSliceBudget.
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace torvane {

// The time one slice may take before it gives the event loop its turn.
class TSliceBudget {
public:
    explicit TSliceBudget(std::chrono::milliseconds budget = std::chrono::milliseconds(20));
    bool Spent() const { return timer_.elapsed() >= budget_; }

private:
    QElapsedTimer timer_;
    qint64 budget_;
};

class TSlicedWork {
public:
    TSlicedWork();
    ~TSlicedWork();
    TSlicedWork(const TSlicedWork&) = delete;
    TSlicedWork& operator=(const TSlicedWork&) = delete;

    // step() returns true while there is more to do; a step that throws ends
    // the work and reaches the application's exception handler. A Start
    // replaces whatever was running.
    void Start(std::function<bool()> step);
    void Cancel();
    bool Busy() const { return static_cast<bool>(step_); }
    // Runs the remaining steps now (a caller that needs the whole result).
    void Finish();

private:
    void RunStep();

    std::unique_ptr<QTimer> timer_;
    std::function<bool()> step_;
    unsigned started_ = 0;
};

} // namespace torvane
