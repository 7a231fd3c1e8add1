#include "server/ServerReplayGuard.h"

#include <algorithm>

#include "platform/SysUtils.h"

namespace torvane::server {

TServerReplayGuard::TServerReplayGuard(std::chrono::milliseconds window, std::size_t maxRemembered)
    : window_(window), maxRemembered_(maxRemembered < 1 ? 1 : maxRemembered) {}

std::size_t TServerReplayGuard::Remembered() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
}

void TServerReplayGuard::Forget(std::int64_t now) {
    // A request older than the window is refused for its time alone: its id
    // need not be kept.
    const std::int64_t expired = now - window_.count();
    while (!byTime_.empty() && byTime_.begin()->first < expired) {
        seen_.erase(byTime_.begin()->second);
        byTime_.erase(byTime_.begin());
    }
}

std::string TServerReplayGuard::Admit(const TGUID& requestId, std::int64_t requestTime, std::int64_t now) {
    if (requestId.IsEmpty())
        return "The request was refused: it carries no request id.";
    const std::int64_t window = window_.count();
    // Differences are taken in a wider type: a request's time is outside text.
    const long double offset = static_cast<long double>(requestTime) - static_cast<long double>(now);
    if (offset > window || offset < -window)
        return Format("The request was refused: its time is %.0Lf seconds %s the server's clock, more than the "
                      "%lld seconds allowed. Check the date and time of this computer.",
                      (offset < 0 ? -offset : offset) / 1000, offset < 0 ? "behind" : "ahead of",
                      static_cast<long long>(window / 1000));
    std::lock_guard lock(mutex_);
    Forget(now);
    if (seen_.contains(requestId))
        return "The request was refused: the server has received it before.";
    if (requestTime <= floor_)
        return "The request was refused: it is older than the requests the server still remembers.";
    while (seen_.size() >= maxRemembered_) {
        const auto oldest = byTime_.begin();
        floor_ = std::max(floor_, oldest->first);
        seen_.erase(oldest->second);
        byTime_.erase(oldest);
    }
    seen_.emplace(requestId, requestTime);
    byTime_.emplace(requestTime, requestId);
    return {};
}

} // namespace torvane::server
