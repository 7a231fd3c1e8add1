#pragma once
// What the window's thread does while a page fills from work on a worker:
// each event it handles (a posted result, a slice's timer, a layout, a paint)
// is one block, a time the user cannot type or scroll. A benchmark reports
// the longest block as its time (manual time) and the sum of the blocks and
// the wall time until the page is done as counters; or, for an action the
// user waits on (MeasureUntilShown), the blocks together until its result is
// painted as its time and the longest block as a counter.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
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

struct TWindowThreadBlocks {
    double LongestMs = 0;
    double TotalMs = 0;
    double WallMs = 0;
    int Count = 0;
};

// Calls start (one block), then runs the event loop until done() holds,
// timing every event the window's thread handles meanwhile.
inline TWindowThreadBlocks MeasureWindowThread(const std::function<void()>& start, const std::function<bool()>& done,
                                               std::chrono::milliseconds timeout = std::chrono::minutes(5)) {
    if (!dynamic_cast<TTimedApplication*>(QCoreApplication::instance()))
        throw std::logic_error("the benchmark's main makes a TTimedApplication");
    TWindowThreadBlocks blocks;
    const auto add = [&](double ms) {
        blocks.LongestMs = std::max(blocks.LongestMs, ms);
        blocks.TotalMs += ms;
        ++blocks.Count;
    };
    QElapsedTimer wall;
    wall.start();
    start();
    add(static_cast<double>(wall.nsecsElapsed()) / 1e6);
    TTimedApplication::Sink() = add;
    // A slow tick so a wait for a result that never comes still ends.
    QTimer tick;
    tick.start(100);
    while (!done()) {
        if (wall.elapsed() > timeout.count()) {
            TTimedApplication::Sink() = nullptr;
            throw std::runtime_error("the page did not finish");
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // What the last result left for later (a delayed layout, a repaint)
    // belongs to the fill too.
    QCoreApplication::processEvents();
    TTimedApplication::Sink() = nullptr;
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

// What the user waits for after an action: calls start (one block), then
// runs the event loop until done() holds and shown() (the widget that shows
// the result) has been painted in the event that made done() hold or in a
// later one, timing every event the window's thread handles meanwhile.
inline TWindowThreadBlocks MeasureUntilShown(const std::function<void()>& start, const std::function<bool()>& done,
                                             const std::function<QWidget*()>& shown,
                                             std::chrono::milliseconds timeout = std::chrono::minutes(5)) {
    if (!dynamic_cast<TTimedApplication*>(QCoreApplication::instance()))
        throw std::logic_error("the benchmark's main makes a TTimedApplication");
    TWindowThreadBlocks blocks;
    // The block under way (start is the first) and where done() first held
    // and the last paint of the shown widget fell.
    std::uint64_t block = 0;
    std::optional<std::uint64_t> doneAt;
    std::optional<std::uint64_t> paintedAt;
    const TPaintWatch watch(shown, [&] { paintedAt = block; });
    const auto add = [&](double ms) {
        blocks.LongestMs = std::max(blocks.LongestMs, ms);
        blocks.TotalMs += ms;
        ++blocks.Count;
        if (!doneAt && done())
            doneAt = block;
        ++block;
    };
    const auto finished = [&] { return doneAt && paintedAt && *paintedAt >= *doneAt; };
    QElapsedTimer wall;
    wall.start();
    start();
    add(static_cast<double>(wall.nsecsElapsed()) / 1e6);
    TTimedApplication::Sink() = add;
    QTimer tick;
    tick.start(100);
    while (!finished()) {
        if (wall.elapsed() > timeout.count()) {
            TTimedApplication::Sink() = nullptr;
            throw std::runtime_error(doneAt ? "the result was never painted" : "the action did not finish");
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    TTimedApplication::Sink() = nullptr;
    blocks.WallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    return blocks;
}

// Reports one run of MeasureUntilShown: the blocks together as the
// iteration's time (UseManualTime), the longest block, the wall time and the
// count as counters (averaged over the iterations).
inline void ReportUntilShown(benchmark::State& state, const TWindowThreadBlocks& blocks) {
    state.SetIterationTime(blocks.TotalMs / 1000.0);
    const auto add = [&state](const char* name, double value) {
        benchmark::Counter& counter = state.counters[name];
        counter.flags = benchmark::Counter::kAvgIterations;
        counter.value += value;
    };
    add("longest_ms", blocks.LongestMs);
    add("wall_ms", blocks.WallMs);
    add("blocks", blocks.Count);
}

// Reports one run: the longest block as the iteration's time (the benchmark
// is registered with UseManualTime), the rest as counters (averaged over
// the iterations).
inline void ReportWindowThread(benchmark::State& state, const TWindowThreadBlocks& blocks) {
    state.SetIterationTime(blocks.LongestMs / 1000.0);
    // Summed over the iterations, which the average divides by.
    const auto add = [&state](const char* name, double value) {
        benchmark::Counter& counter = state.counters[name];
        counter.flags = benchmark::Counter::kAvgIterations;
        counter.value += value;
    };
    add("window_ms", blocks.TotalMs);
    add("wall_ms", blocks.WallMs);
    add("blocks", blocks.Count);
}

} // namespace torvane::bench
