#pragma once
// What the benchmark programs share: windows without a display, Google
// Benchmark's run of the benchmarks named on the command line and the peak
// memory they report.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <ctime>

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

// The most memory the process has held so far (its peak resident set), in
// MiB.
inline double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The processor time of the whole process so far (every thread), in
// milliseconds.
inline double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The page faults the process has taken so far that needed no disk: each is
// a page of memory touched for the first time since it came from the system.
inline long long MinorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

} // namespace torvane::bench
