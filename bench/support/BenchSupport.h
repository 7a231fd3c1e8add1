#pragma once
// What the benchmark programs' mains share: windows without a display and
// Google Benchmark's run of the benchmarks named on the command line.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace torvane::bench {

// Qt windows go offscreen unless the caller chose a platform.
inline void UseOffscreenPlatform() {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

inline void RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

} // namespace torvane::bench
