/*
 * Passes lines to a writer up to a limit per time window and counts the rest, under one mutex that
 * also covers the write.
 */
#include "server/LogThrottle.h"

#include <utility>

namespace torvane::server {

TLogThrottle::TLogThrottle(std::function<void(const std::string&)> write, std::size_t linesPerWindow,
                           std::chrono::milliseconds window)
    : write_(std::move(write)), linesPerWindow_(linesPerWindow), window_(window) {}

void TLogThrottle::Log(const std::string& line) {
    std::lock_guard lock(mutex_);
    const TClock::time_point now = Clock();
    // A window starts with the first line let through, not at fixed ticks.
    if (linesInWindow_ == 0 || now - windowStart_ >= window_) {
        windowStart_ = now;
        linesInWindow_ = 0;
    }
    if (linesInWindow_ >= linesPerWindow_) {
        ++leftOut_;
        return;
    }
    ++linesInWindow_;
    // With a limit of 20, 25 quick lines leave 5 out; the next window's first line follows "5
    // messages left out", which takes no place in the limit.
    if (leftOut_ > 0) {
        write_(std::to_string(leftOut_) + (leftOut_ == 1 ? " message" : " messages") + " left out");
        leftOut_ = 0;
    }
    write_(line);
}

} // namespace torvane::server
