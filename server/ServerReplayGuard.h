#pragma once
// The stand-in server's defence against replayed requests: every request
// carries a fresh request id and the time it was written (docs/wire.md).
// A request is admitted once; its id is remembered for the replay window, and
// a request whose time lies outside the window around the server's clock is
// refused, so a captured frame can be sent again neither now nor later.
//
// The memory is bounded: past kMaxRemembered ids the oldest are forgotten and
// the window's early edge moves up to the time of the last forgotten one.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/remoting/ROGuid.h"

namespace torvane::server {

class TServerReplayGuard {
public:
    static constexpr std::chrono::seconds kDefaultWindow{300};
    static constexpr std::size_t kMaxRemembered = 200000;

    explicit TServerReplayGuard(std::chrono::milliseconds window = kDefaultWindow,
                                std::size_t maxRemembered = kMaxRemembered);

    // Admits the request of requestId written at requestTime (milliseconds
    // since 1970 UTC) when the server's clock reads now. Returns an empty text
    // when admitted, otherwise why it is refused.
    std::string Admit(const TGUID& requestId, std::int64_t requestTime, std::int64_t now);

    std::chrono::milliseconds Window() const { return window_; }
    std::size_t Remembered() const;

private:
    void Forget(std::int64_t now);

    const std::chrono::milliseconds window_;
    const std::size_t maxRemembered_;
    mutable std::mutex mutex_;
    std::map<TGUID, std::int64_t> seen_;              // id -> request time
    std::set<std::pair<std::int64_t, TGUID>> byTime_; // the same, oldest first
    // Requests at or before this time are refused: their ids may be forgotten.
    std::int64_t floor_ = INT64_MIN;
};

} // namespace torvane::server
