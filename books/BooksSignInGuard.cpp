#include "books/BooksSignInGuard.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "books/BooksCredentials.h"

namespace torvane::books {

namespace {
// A name longer than any user name is counted by its beginning.
constexpr std::size_t kMaxKeyChars = 256;

std::string UserKey(const std::string& user) { return "u:" + CanonicalUserName(user.substr(0, kMaxKeyChars)); }
std::string AddressKey(const std::string& address) { return "a:" + address.substr(0, kMaxKeyChars); }
} // namespace

TSignInGuard::TSignInGuard(TClock clock) : clock_(std::move(clock)) {}

int TSignInGuard::SecondsRefused(const std::string& user, const std::string& address) {
    std::lock_guard lock(mutex_);
    const TTime now = clock_();
    TTime until = now;
    for (const std::string& key : {UserKey(user), AddressKey(address)})
        if (const auto it = counts_.find(key); it != counts_.end())
            until = std::max(until, it->second.RefusedUntil);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    return static_cast<int>((left + 999) / 1000);
}

void TSignInGuard::Failed(const std::string& user, const std::string& address, bool realUser) {
    std::lock_guard lock(mutex_);
    const TTime now = clock_();
    Forget(now);
    Count(UserKey(user), kFreeUserFailures, now, realUser);
    Count(AddressKey(address), kFreeAddressFailures, now, false);
}

void TSignInGuard::Succeeded(const std::string& user) {
    std::lock_guard lock(mutex_);
    counts_.erase(UserKey(user));
}

void TSignInGuard::Count(const std::string& key, int freeFailures, TTime now, bool realUser) {
    auto it = counts_.find(key);
    if (it == counts_.end()) {
        // Full of counts that may not go: a real user is still counted.
        if (counts_.size() >= kMaxKeys && !realUser)
            return;
        it = counts_.emplace(key, TCount{}).first;
    }
    TCount& count = it->second;
    count.RealUser = count.RealUser || realUser;
    ++count.Failures;
    count.LastFailure = now;
    const int over = count.Failures - freeFailures;
    if (over <= 0)
        return;
    // 1, 2, 4, ... seconds; the shift is bounded before it can overflow.
    const std::chrono::seconds backOff =
        over > 16 ? kMaxBackOff : std::min<std::chrono::seconds>(std::chrono::seconds(1LL << (over - 1)), kMaxBackOff);
    count.RefusedUntil = now + backOff;
}

void TSignInGuard::Forget(TTime now) {
    if (counts_.size() < kMaxKeys)
        return;
    std::erase_if(counts_, [now](const auto& entry) {
        return now - entry.second.LastFailure > kForgetAfter && entry.second.RefusedUntil <= now;
    });
    if (counts_.size() < kMaxKeys)
        return;
    // Still full: the oldest tenth of the counts that may go (neither refused
    // nor a real user's) goes at once, so a flood of names costs one sort in
    // many failures.
    std::vector<std::pair<TTime, std::string>> byAge;
    byAge.reserve(counts_.size());
    for (const auto& [key, count] : counts_)
        if (!count.RealUser && count.RefusedUntil <= now)
            byAge.emplace_back(count.LastFailure, key);
    const auto cut = byAge.begin() + static_cast<std::ptrdiff_t>(std::min(byAge.size(), counts_.size() / 10 + 1));
    std::nth_element(byAge.begin(), cut, byAge.end());
    for (auto it = byAge.begin(); it != cut; ++it)
        counts_.erase(it->second);
}

bool TSignInGuard::MayLog(std::size_t& leftOut) {
    std::lock_guard lock(mutex_);
    const TTime now = clock_();
    if (logLines_ == 0 || now - logWindowStart_ >= std::chrono::minutes(1)) {
        logWindowStart_ = now;
        logLines_ = 0;
    }
    if (logLines_ >= kLogLinesPerMinute) {
        ++leftOut_;
        return false;
    }
    ++logLines_;
    leftOut = leftOut_;
    leftOut_ = 0;
    return true;
}

} // namespace torvane::books
