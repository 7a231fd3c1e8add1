#include "WhenIdle.h"

#include <QElapsedTimer>
#include <QTimer>

#include <ctime>
#include <utility>

#include "utils/ExceptionChain.h"

namespace torvane {

namespace {

// How often the thread is looked at.
constexpr std::chrono::milliseconds kTick{10};
// A look that comes this much late, or a tick in which the thread spent this
// long on the processor, is a busy spell.
constexpr double kBusyMs = 1.0;

double ThreadProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Watches the thread from its own timer: an event handled at length delays
// the next tick, and the thread's processor time between two ticks counts
// what ran in between.
class TIdleWait : public QObject {
public:
    TIdleWait(QObject& context, std::function<void()> work) : QObject(&context), work_(std::move(work)) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kTick);
        connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
        sinceLook_.start();
        idleFor_.start();
        waiting_.start();
        processorMs_ = ThreadProcessorMs();
        timer_.start();
    }

private:
    void Look() {
        const double wallMs = static_cast<double>(sinceLook_.nsecsElapsed()) / 1e6;
        const double processorMs = ThreadProcessorMs();
        const bool busy =
            wallMs - static_cast<double>(kTick.count()) >= kBusyMs || processorMs - processorMs_ >= kBusyMs;
        sinceLook_.restart();
        processorMs_ = processorMs;
        if (busy)
            idleFor_.restart();
        if (idleFor_.elapsed() < kIdleSpan.count() && waiting_.elapsed() < kLongestIdleWait.count())
            return;
        timer_.stop();
        const std::function<void()> work = std::move(work_);
        deleteLater();
        RunGuarded(work);
    }

    std::function<void()> work_;
    QTimer timer_;
    QElapsedTimer sinceLook_;
    QElapsedTimer idleFor_;
    QElapsedTimer waiting_;
    double processorMs_ = 0;
};

} // namespace

void RunWhenIdle(QObject& context, std::function<void()> work) { new TIdleWait(context, std::move(work)); }

} // namespace torvane
