#include "server/ServerSessions.h"

#include <algorithm>

#include "remote/common/hvCommon_Intf.h"

namespace torvane::server {

std::optional<TGUID> TServerSessions::Key(const std::string& id) {
    std::string text = Trim(id);
    if (text.size() == 36)
        text = "{" + text + "}";
    try {
        return StringToGUID(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void TServerSessions::SetIdleTimeout(std::chrono::seconds timeout) {
    std::lock_guard lock(mutex_);
    idleTimeout_ = std::max(timeout, std::chrono::seconds(1));
}

std::chrono::seconds TServerSessions::IdleTimeout() const {
    std::lock_guard lock(mutex_);
    return idleTimeout_;
}

void TServerSessions::CloseIdle(TServerSession::TClock::time_point now) {
    std::erase_if(sessions_, [&](const auto& entry) { return now - entry.second.LastUsed > idleTimeout_; });
}

TServerSession TServerSessions::Open(TServerSession session) {
    const auto now = Clock();
    std::lock_guard lock(mutex_);
    CloseIdle(now);
    session.LastUsed = now;
    TGUID key;
    do
        key = TGUID::Create();
    while (sessions_.contains(key));
    session.Id = GUIDToString(key);
    sessions_[key] = session;
    return session;
}

bool TServerSessions::Revive(const std::string& id, TServerSession session) {
    const auto key = Key(id);
    if (!key || key->IsEmpty())
        return false;
    const auto now = Clock();
    std::lock_guard lock(mutex_);
    CloseIdle(now);
    const auto it = sessions_.find(*key);
    if (it != sessions_.end() && it->second.UserId != session.UserId)
        return false;
    session.Id = GUIDToString(*key);
    session.LastUsed = now;
    sessions_[*key] = session;
    return true;
}

bool TServerSessions::Close(const std::string& id) {
    const auto key = Key(id);
    if (!key)
        return false;
    std::lock_guard lock(mutex_);
    return sessions_.erase(*key) > 0;
}

std::optional<TServerSession> TServerSessions::Find(const std::string& id) {
    const auto key = Key(id);
    if (!key)
        return std::nullopt;
    const auto now = Clock();
    std::lock_guard lock(mutex_);
    CloseIdle(now);
    const auto it = sessions_.find(*key);
    if (it == sessions_.end())
        return std::nullopt;
    it->second.LastUsed = now;
    return it->second;
}

TServerSession TServerSessions::Check(const std::string& id) {
    auto session = Find(id);
    if (!session)
        hvInvalidSession(kInvalidSessionText).Raise();
    return *session;
}

void TServerSessions::Expire(const std::string& id) { Close(id); }

void TServerSessions::ExpireAll() {
    std::lock_guard lock(mutex_);
    sessions_.clear();
}

std::size_t TServerSessions::Count() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

void RaiseInvalidSession() { hvInvalidSession(TServerSessions::kInvalidSessionText).Raise(); }

TServerSession CheckSession(const std::shared_ptr<TServerSessions>& sessions, const std::string& id) {
    if (!sessions)
        RaiseInvalidSession();
    return sessions->Check(id);
}

} // namespace torvane::server
