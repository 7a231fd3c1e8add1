#pragma once
// The kit's half of a message set's recovery (QBMessageSets.h): a request
// that changes the company file travels with a fresh newMessageSetID; when
// its call goes unanswered (the package cannot be reached, the answer is lost
// or unreadable), the package is asked with oldMessageSetID first and its
// kept answer taken; the request is sent again, with the same id, only when
// the package says it never ran it. When even that cannot be learnt, the id
// is remembered with the request: the same request sent again to the same
// package (the user saving once more) travels with the same id, so the
// package answers it from what it kept instead of running it twice.
#include <functional>
#include <optional>
#include <string>

namespace torvane {

// Sends one request text and returns the answer text; raises EIBizQB.
using TQBSend = std::function<std::string(const std::string& request)>;

// Exchanges the request through send, with recovery when it changes the
// company file. target names the package and the user without any secret
// (the remembered ids are kept per target).
std::string ExchangeWithRecovery(const std::string& target, const std::string& request, const TQBSend& send);

// While it lives, the next request of this thread that changes the company
// file travels with this newMessageSetID instead of a fresh one (once; later
// requests get fresh ids). A caller that recorded the id before the call can
// ask the package for the set's kept answer later, after a restart too.
class TQBMessageSetIdScope {
public:
    explicit TQBMessageSetIdScope(std::string id);
    ~TQBMessageSetIdScope();
    TQBMessageSetIdScope(const TQBMessageSetIdScope&) = delete;
    TQBMessageSetIdScope& operator=(const TQBMessageSetIdScope&) = delete;

private:
    std::optional<std::string> outer_;
};

} // namespace torvane
