#pragma once
// What the window's thread does while a page fills from work on a worker:
// each event it handles (a posted result, a slice's timer, a layout, a paint)
// is one block, a time the user cannot type or scroll. A benchmark reports
// the longest block as its time (manual time) and the sum of the blocks and
// the wall time until the page is done as counters; or, for an action the
// user waits on (MeasureUntilShown), the blocks together until its result is
// painted as its time and the longest block as a counter. Where the work
// runs outside any event (a start-up before the loop runs),
// TWindowThreadProbe times the thread from outside instead.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <benchmark/benchmark.h>

namespace torvane::bench {

// The benchmarks' application: times every outermost event it delivers.
class TTimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0 || !Sink()) {
            ++depth_;
            const bool result = QApplication::notify(receiver, event);
            --depth_;
            return result;
        }
        QElapsedTimer timer;
        timer.start();
        ++depth_;
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        if (Sink())
            Sink()(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        return result;
    }

    static std::function<void(double)>& Sink() {
        static std::function<void(double)> sink;
        return sink;
    }

private:
    int depth_ = 0;
};

// The window thread's longest block seen from outside: a side thread posts
// the window thread a stamped event, waits until it is handled and posts the
// next about a millisecond later; how long one waited is how long the thread
// did not look at its events (work in an event handler or work outside any
// event alike, as the start-up before the loop runs). The first wait, from
// the probe's start to the first look at the events, is left out: it is
// whatever ran before the program's first window.
class TWindowThreadProbe : public QObject {
public:
    TWindowThreadProbe() : pinger_([this] { Ping(); }) {}
    ~TWindowThreadProbe() override { Stop(); }
    TWindowThreadProbe(const TWindowThreadProbe&) = delete;
    TWindowThreadProbe& operator=(const TWindowThreadProbe&) = delete;

    // Ends the probe; LongestMs stays. A wait still under way counts as far
    // as it got.
    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            if (pending_ && !first_ && !stopped_)
                longestMs_.store(std::max(longestMs_.load(), MillisecondsSince(posted_)));
            stopped_ = true;
        }
        answered_.notify_all();
        if (pinger_.joinable())
            pinger_.join();
    }

    double LongestMs() const { return longestMs_.load(); }

    bool event(QEvent* event) override {
        if (event->type() != PingType())
            return QObject::event(event);
        const double ms = MillisecondsSince(static_cast<TPing*>(event)->Posted);
        {
            const std::lock_guard lock(mutex_);
            if (!first_)
                longestMs_.store(std::max(longestMs_.load(), ms));
            first_ = false;
            pending_ = false;
        }
        answered_.notify_all();
        return true;
    }

private:
    struct TPing : QEvent {
        TPing() : QEvent(PingType()), Posted(std::chrono::steady_clock::now()) {}
        std::chrono::steady_clock::time_point Posted;
    };

    static QEvent::Type PingType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    static double MillisecondsSince(std::chrono::steady_clock::time_point then) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - then).count();
    }

    void Ping() {
        std::unique_lock lock(mutex_);
        while (!stopped_) {
            pending_ = true;
            auto* ping = new TPing;
            posted_ = ping->Posted;
            QCoreApplication::postEvent(this, ping);
            answered_.wait(lock, [this] { return stopped_ || !pending_; });
            answered_.wait_for(lock, std::chrono::milliseconds(1), [this] { return stopped_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable answered_;
    bool stopped_ = false;
    bool pending_ = false;
    bool first_ = true;
    std::chrono::steady_clock::time_point posted_;
    std::atomic<double> longestMs_{0};
    // Last: starts once the rest is ready.
    std::thread pinger_;
};

struct TWindowThreadBlocks {
    double LongestMs = 0;
    double TotalMs = 0;
    double WallMs = 0;
    int Count = 0;
    // The window thread's processor time meanwhile: the blocks less what
    // they waited for a processor on a loaded machine (and less its sleeps).
    double CpuMs = 0;
};

namespace detail {

// The calling thread's processor time so far.
inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline void RequireTimedApplication() {
    if (!dynamic_cast<TTimedApplication*>(QCoreApplication::instance()))
        throw std::logic_error("the benchmark's main makes a TTimedApplication");
}

// Hands the time of every event the window's thread handles to add while it
// lives.
class TTimedEvents {
public:
    explicit TTimedEvents(std::function<void(double)> add) { TTimedApplication::Sink() = std::move(add); }
    ~TTimedEvents() { TTimedApplication::Sink() = nullptr; }
    TTimedEvents(const TTimedEvents&) = delete;
    TTimedEvents& operator=(const TTimedEvents&) = delete;
};

// Calls start, timed as the first block, then runs the event loop until
// finished() holds, each event timed into add; throws what why() says when
// the timeout passes first.
inline void RunTimedUntil(const QElapsedTimer& wall, const std::function<void()>& start,
                          const std::function<void(double)>& add, const std::function<bool()>& finished,
                          std::chrono::milliseconds timeout, const std::function<const char*()>& why,
                          const std::function<void()>& afterwards = nullptr) {
    start();
    add(static_cast<double>(wall.nsecsElapsed()) / 1e6);
    const TTimedEvents timed(add);
    // A slow tick so a wait for a result that never comes still ends.
    QTimer tick;
    tick.start(100);
    while (!finished()) {
        if (wall.elapsed() > timeout.count())
            throw std::runtime_error(why());
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (afterwards)
        afterwards();
}

} // namespace detail

// Calls start (one block), then runs the event loop until done() holds,
// timing every event the window's thread handles meanwhile.
inline TWindowThreadBlocks MeasureWindowThread(const std::function<void()>& start, const std::function<bool()>& done,
                                               std::chrono::milliseconds timeout = std::chrono::minutes(5)) {
    detail::RequireTimedApplication();
    TWindowThreadBlocks blocks;
    const auto add = [&](double ms) {
        blocks.LongestMs = std::max(blocks.LongestMs, ms);
        blocks.TotalMs += ms;
        ++blocks.Count;
    };
    QElapsedTimer wall;
    wall.start();
    // What the last result left for later (a delayed layout, a repaint)
    // belongs to the fill too.
    detail::RunTimedUntil(
        wall, start, add, done, timeout, [] { return "the page did not finish"; },
        [] { QCoreApplication::processEvents(); });
    blocks.WallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    return blocks;
}

// Tells when a widget (or one inside it) is painted: an application-wide
// filter, so a widget the action itself makes is seen from its first paint.
class TPaintWatch : public QObject {
public:
    TPaintWatch(std::function<QWidget*()> shown, std::function<void()> painted)
        : shown_(std::move(shown)), painted_(std::move(painted)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TPaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    TPaintWatch(const TPaintWatch&) = delete;
    TPaintWatch& operator=(const TPaintWatch&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* shown = shown_();
            auto* widget = static_cast<QWidget*>(watched);
            if (shown && (widget == shown || shown->isAncestorOf(widget)))
                painted_();
        }
        return false;
    }

private:
    std::function<QWidget*()> shown_;
    std::function<void()> painted_;
};

// How long the window's thread stays without a block of a millisecond or
// more before an action counts as settled: the first response as
// tools/shop-year-xvfb-check cuts it in the real program.
inline constexpr std::chrono::milliseconds kSettledGap{150};

// Where MeasureUntilShown stops: at the paint of the result, or once the
// window's thread has settled after it (what the result set off, a second
// paint, a deferred layout, a following read's rows, counts too).
enum class TUntil { Painted, Settled };

// What the user waits for after an action: calls start (one block), then
// runs the event loop until done() holds and shown() (the widget that shows
// the result) has been painted in the event that made done() hold or in a
// later one, timing every event the window's thread handles meanwhile and
// what that paint left pending (a posted layout, a second paint); with
// TUntil::Settled, also until kSettledGap passes without a block of a
// millisecond or more. WallMs ends with the last such block.
inline TWindowThreadBlocks MeasureUntilShown(const std::function<void()>& start, const std::function<bool()>& done,
                                             const std::function<QWidget*()>& shown,
                                             std::chrono::milliseconds timeout = std::chrono::minutes(5),
                                             TUntil until = TUntil::Painted) {
    detail::RequireTimedApplication();
    TWindowThreadBlocks blocks;
    // The block under way (start is the first) and where done() first held
    // and the last paint of the shown widget fell.
    std::uint64_t block = 0;
    std::optional<std::uint64_t> doneAt;
    std::optional<std::uint64_t> paintedAt;
    const TPaintWatch watch(shown, [&] { paintedAt = block; });
    QElapsedTimer wall;
    // When the last block of a millisecond or more ended.
    qint64 busyUntilNs = 0;
    const auto add = [&](double ms) {
        blocks.LongestMs = std::max(blocks.LongestMs, ms);
        blocks.TotalMs += ms;
        ++blocks.Count;
        if (ms >= 1.0)
            busyUntilNs = wall.nsecsElapsed();
        if (!doneAt && done())
            doneAt = block;
        ++block;
    };
    const auto finished = [&] { return doneAt && paintedAt && *paintedAt >= *doneAt; };
    const auto settle = [&] {
        QCoreApplication::processEvents();
        // The loop's own slow tick wakes it to see the gap.
        const qint64 gapNs = std::chrono::nanoseconds(kSettledGap).count();
        while (until == TUntil::Settled && wall.nsecsElapsed() - busyUntilNs < gapNs) {
            if (wall.elapsed() > timeout.count())
                throw std::runtime_error("the window's thread did not settle");
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    };
    wall.start();
    const double cpuStart = detail::ThreadCpuMs();
    detail::RunTimedUntil(
        wall, start, add, finished, timeout,
        [&] { return doneAt ? "the result was never painted" : "the action did not finish"; }, settle);
    blocks.CpuMs = detail::ThreadCpuMs() - cpuStart;
    blocks.WallMs = static_cast<double>(until == TUntil::Settled ? busyUntilNs : wall.nsecsElapsed()) / 1e6;
    return blocks;
}

// Adds one run's value to a counter summed over the iterations, which the
// average divides by.
inline void AddAveragedCounter(benchmark::State& state, const char* name, double value) {
    benchmark::Counter& counter = state.counters[name];
    counter.flags = benchmark::Counter::kAvgIterations;
    counter.value += value;
}

// Reports one run of MeasureUntilShown: the blocks together as the
// iteration's time (UseManualTime), the longest block, the wall time, the
// count and the window thread's processor time as counters (averaged over
// the iterations).
inline void ReportUntilShown(benchmark::State& state, const TWindowThreadBlocks& blocks) {
    state.SetIterationTime(blocks.TotalMs / 1000.0);
    AddAveragedCounter(state, "longest_ms", blocks.LongestMs);
    AddAveragedCounter(state, "wall_ms", blocks.WallMs);
    AddAveragedCounter(state, "blocks", blocks.Count);
    AddAveragedCounter(state, "cpu_ms", blocks.CpuMs);
}

// Reports one run: the longest block as the iteration's time (the benchmark
// is registered with UseManualTime), the rest as counters (averaged over
// the iterations).
inline void ReportWindowThread(benchmark::State& state, const TWindowThreadBlocks& blocks) {
    state.SetIterationTime(blocks.LongestMs / 1000.0);
    AddAveragedCounter(state, "window_ms", blocks.TotalMs);
    AddAveragedCounter(state, "wall_ms", blocks.WallMs);
    AddAveragedCounter(state, "blocks", blocks.Count);
}

} // namespace torvane::bench
