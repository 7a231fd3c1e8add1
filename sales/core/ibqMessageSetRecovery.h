#pragma once
// The kit's half of a message set's recovery (QBMessageSets.h): a request
// that changes the company file travels with a newMessageSetID and is
// entered in the kit's journal (MessageSetJournal.h) before it goes. When its
// call goes unanswered (the package cannot be reached, the answer is lost or
// unreadable), the package is asked with oldMessageSetID:
//
// - an answer that holds the request's own response element is the
//   request's answer;
// - an empty answer of status 600 says only that the package keeps no
//   answer of that set (it never ran it, or dropped the kept answer): the
//   write is looked up by its content (QBWriteLookup.h) and taken when
//   found; sent again, under the same id, only when it is not there;
// - anything else (no answer, 9001, 9002, 9004, 9005, a bare status, a
//   look-up that cannot tell) leaves the outcome unknown: nothing is sent
//   again, the caller gets the error, and the set stays in the journal.
//
// While a set of a package stays unknown, no other write goes to it: each
// write first asks about the package's open sets (after a restart too), and
// is refused, unsent, while one cannot be settled. The same request sent
// again travels under the open set's id.
#include <functional>
#include <optional>
#include <string>

namespace torvane {

// Sends one request text and returns the answer text; raises EIBizQB.
using TQBSend = std::function<std::string(const std::string& request)>;

// Exchanges the request through send, with recovery when it changes the
// company file. target names the package and the user without any secret
// (the journal keeps only its digest).
std::string ExchangeWithRecovery(const std::string& target, const std::string& request, const TQBSend& send);

// The answer of the set of that id, sent earlier to target: the package's
// kept answer, or, when it keeps none, the add's answer made of the document
// the journal knows it added (or finds by its content); none when the set
// never ran, or added nothing, or was never sent. Raises EIBizQB when the
// package cannot be asked or its answer cannot tell.
std::optional<std::string> KeptMessageSetAnswer(const std::string& target, const std::string& id, const TQBSend& send);

// While it lives, the next request of this thread that changes the company
// file travels with this newMessageSetID instead of a fresh one (once; later
// requests get fresh ids). A caller that recorded the id before the call can
// ask for the set's answer later, after a restart too (KeptQBMessageSetAnswer).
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
