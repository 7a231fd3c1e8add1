#pragma once
// DisposeAway: a large value (a year's rows, their groups) freed on the
// global thread pool, not on the window's thread that lets go of it. The
// application waits for the pool when it ends. Small values go at once.
#include <QThreadPool>

#include <utility>

namespace torvane {

template <class Container> void DisposeAway(Container value) {
    constexpr std::size_t kFreedHere = 1024;
    if (value.size() < kFreedHere) {
        Container gone = std::move(value);
        return;
    }
    auto* held = new Container(std::move(value));
    QThreadPool::globalInstance()->start([held] { delete held; });
}

} // namespace torvane
