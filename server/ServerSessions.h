#pragma once
// The stand-in server's sessions: opened by a sign-in, found by the session id
// every call sends, closed by a sign-out, expired after IdleTimeout without a
// call (SessionIdleMinutes of torvane.conf in the program) or on request
// (tests). A request that names an unknown or expired session is answered
// with the fault hvInvalidSession, whose text holds "Session is Invalid"; the
// client then signs in again under the same id and repeats the request.
//
// Session ids are GUID texts in braces; they are compared as GUIDs (case and
// braces do not matter).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/remoting/ROGuid.h"

namespace torvane::server {

struct TServerSession {
    using TClock = std::chrono::steady_clock;

    std::string Id; // as issued: "{XXXXXXXX-...}"
    int32_t UserId = 0;
    int32_t CompanyId = 0;
    std::string Username;
    // The user's rights, as signed in.
    bool CanAdmin = false;
    bool CanEdit = false;
    bool CanSelect = false;
    bool CanLocal = false;
    // When a call last named the session.
    TClock::time_point LastUsed{};
};

class TServerSessions {
public:
    // The text of the fault for an unknown or expired session.
    static constexpr const char* kInvalidSessionText = "Session is Invalid";
    static constexpr std::chrono::minutes kDefaultIdleTimeout{30};

    // How long a session lives without a call; at least one second.
    void SetIdleTimeout(std::chrono::seconds timeout);
    std::chrono::seconds IdleTimeout() const;
    // Test seam: the clock the idle time is measured on.
    std::function<TServerSession::TClock::time_point()> Clock = [] { return TServerSession::TClock::now(); };

    // A new session of the user (session's Id is ignored) with a new random id.
    TServerSession Open(TServerSession session);
    // Brings the session of id back for the user (session's Id is ignored):
    // false when id is not a GUID text or is open for another user.
    bool Revive(const std::string& id, TServerSession session);
    // Ends the session; false when it is not open.
    bool Close(const std::string& id);
    // The open session of id, which counts as a call: it starts the idle
    // time afresh. A session idle for longer than IdleTimeout is closed.
    std::optional<TServerSession> Find(const std::string& id);
    // The open session of id; raises hvInvalidSession when there is none.
    TServerSession Check(const std::string& id);

    // Forgets one session, or all: the next request naming it is refused.
    void Expire(const std::string& id);
    void ExpireAll();
    std::size_t Count() const;

private:
    static std::optional<TGUID> Key(const std::string& id);
    // Closes every session idle for longer than the timeout (lock held).
    void CloseIdle(TServerSession::TClock::time_point now);
    mutable std::mutex mutex_;
    std::chrono::seconds idleTimeout_ = kDefaultIdleTimeout;
    std::map<TGUID, TServerSession> sessions_;
};

// Raises hvInvalidSession with kInvalidSessionText.
[[noreturn]] void RaiseInvalidSession();

// The open session of id; raises hvInvalidSession when there is none, and
// for every id when the server keeps no sessions (sessions null).
TServerSession CheckSession(const std::shared_ptr<TServerSessions>& sessions, const std::string& id);

// The session lookup(call, sessionId) finds (an optional session) for a
// service that keeps its own view of a session; raises hvInvalidSession when
// there is no lookup, the id is empty or the lookup finds none.
template <class TLookup, class TCall>
auto CheckedSession(const TLookup& lookup, TCall& call, const std::string& sessionId) {
    decltype(lookup(call, sessionId)) session;
    if (lookup && !sessionId.empty())
        session = lookup(call, sessionId);
    if (!session)
        RaiseInvalidSession();
    return *session;
}

} // namespace torvane::server
