#pragma once
// Password guessing against the package's remote users. Failed sign-ins are
// counted per user name and per address; past a few free failures a name or
// address is refused for a back-off that doubles with every further failure
// (up to kMaxBackOff), without the password being checked, so a guesser gets
// a handful of tries a minute instead of hundreds a second. A name counts as
// the users' column compares it (CanonicalUserName): "ADMIN" and "admin" are
// one count. A sign-in while refused counts nothing. A success clears the
// name's count. Counts are forgotten kForgetAfter after the last failure.
// Past kMaxKeys counts the oldest of unknown names and addresses go, a tenth
// at a time; a count still refused or of a real user is never pushed out
// (when only such counts are left, a new unknown name or address goes
// uncounted), so no flood of names lifts a real user's refusal.
//
// Refusal log lines are throttled as well: at most kLogLinesPerMinute a
// minute; the next line logged says how many were left out.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace torvane::books {

class TSignInGuard {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr int kFreeUserFailures = 5;
    static constexpr int kFreeAddressFailures = 20;
    static constexpr std::chrono::seconds kMaxBackOff{300};
    static constexpr std::chrono::seconds kForgetAfter{900};
    static constexpr std::size_t kMaxKeys = 10000;
    static constexpr int kLogLinesPerMinute = 10;

    explicit TSignInGuard(TClock clock = std::chrono::steady_clock::now);

    // Whole seconds until the name or the address may try again, 0 when both may.
    int SecondsRefused(const std::string& user, const std::string& address);
    // RealUser: whether the name is one of the remote users.
    void Failed(const std::string& user, const std::string& address, bool realUser = false);
    void Succeeded(const std::string& user);

    // Whether a refusal may be logged now; when it may, LeftOut is the count
    // of refusals not logged since the last line.
    bool MayLog(std::size_t& leftOut);

private:
    using TTime = std::chrono::steady_clock::time_point;
    struct TCount {
        int Failures = 0;
        TTime LastFailure{};
        TTime RefusedUntil{};
        bool RealUser = false;
    };
    void Count(const std::string& key, int freeFailures, TTime now, bool realUser);
    void Forget(TTime now);

    TClock clock_;
    std::mutex mutex_;
    std::map<std::string, TCount> counts_;
    TTime logWindowStart_{};
    int logLines_ = 0;
    std::size_t leftOut_ = 0;
};

} // namespace torvane::books
