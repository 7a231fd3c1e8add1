#pragma once
// How far the process's resident memory rose at its peak while some work
// ran, seen by a thread that reads it every millisecond (the kernel's own
// high-water mark is not kept up to date as memory is given back). What the
// allocator holds free is given back first, so that memory the work reuses
// counts; the figure is what the work took at least. Meaningless under
// AddressSanitizer (shadow memory, freed memory held back): tests skip the
// check there.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

namespace torvane::test {

namespace peak_memory_detail {
// The resident bytes of the process from /proc/self/statm (open as Fd);
// negative when they cannot be read.
inline long long ResidentBytes(int fd) {
    char text[128];
    const ssize_t read = pread(fd, text, sizeof text - 1, 0);
    if (read <= 0)
        return -1;
    text[read] = '\0';
    char* rest = nullptr;
    std::strtoll(text, &rest, 10); // the whole size
    return std::strtoll(rest, nullptr, 10) * sysconf(_SC_PAGESIZE);
}
} // namespace peak_memory_detail

// The process's resident bytes now, none where they cannot be read.
inline std::optional<long long> ResidentBytesNow() {
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const long long bytes = peak_memory_detail::ResidentBytes(fd);
    close(fd);
    return bytes < 0 ? std::nullopt : std::optional<long long>(bytes);
}

// The rise in bytes, none where the process's memory cannot be read.
inline std::optional<long long> PeakResidentRise(const std::function<void()>& work) {
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    malloc_trim(0);
    const long long before = peak_memory_detail::ResidentBytes(fd);
    std::atomic<long long> peak = before;
    std::atomic<bool> done = false;
    const auto sample = [&] { peak = std::max(peak.load(), peak_memory_detail::ResidentBytes(fd)); };
    std::thread sampler([&] {
        while (!done) {
            sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done = true;
    sampler.join();
    sample();
    close(fd);
    if (before < 0)
        return std::nullopt;
    return peak - before;
}

} // namespace torvane::test
