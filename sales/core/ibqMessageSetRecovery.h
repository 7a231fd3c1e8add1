#pragma once
// The kit's half of a message set's recovery (QBMessageSets.h): a request
// that changes the company file travels with a newMessageSetID and is
// entered in the kit's journal (MessageSetJournal.h) before it goes, with
// the package's ids its look-up must leave out (QBWriteLookup.h). When its
// call goes unanswered (the package cannot be reached, the answer is lost or
// unreadable), the package is asked with oldMessageSetID:
//
// - an answer that holds the request's own response element is the
//   request's answer;
// - 600 (no record of the id) and 9002 (no stored response) say only that
//   the package keeps no answer of that set: the write is looked up by its
//   content and sent again, under the same id, when nothing like it is
//   there; what is found (one or more) is only a candidate, and the set is
//   undecided for the user (another desk may have entered the same);
// - 9001 (the id is kept for another request) and 9005 (the answer could not
//   be stored), a bare status, another response, a look-up the package
//   refuses: undecided, for the user to settle (QBSettleQuestion.h);
// - no answer at all: the outcome stays unknown, the set stays open and is
//   asked about again later.
//
// Nothing is ever reported done that the package did not answer (its kept
// answer, or the TxnID the journal kept from an answer) or the user did not
// confirm. An open or undecided set holds back only the writes
// that could collide with it (an add for the same customer, a change of the
// same object): before such a write the package is asked about it again,
// and when it still cannot tell, the user is asked (or the write is held
// back, unsent). Every other write goes. The same request sent again
// travels under the open set's id. A new add of the same sale as a recent
// one in the books goes only on the user's word (QBSettleQuestion.h).
#include <functional>
#include <optional>
#include <string>

#include "sales/core/QBSettleQuestion.h"
#include "sales/core/ibqErrors.h"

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

// What became of a set whose id the caller chose, as far as the package and
// the journal tell.
struct TQBEarlierSet {
    enum TState {
        // It ran: Answer is its answer (an add's answer naming the object).
        Answered,
        // It is not in the books (never ran, never sent, or the user said
        // so): a write under the same id may go.
        Absent,
        // The package cannot tell: Write is what the user is asked about.
        Undecided,
    } State = Absent;
    std::string Answer;
    TQBUndecidedWrite Write;
};
// Raises EIBizQB when the package cannot be asked.
TQBEarlierSet EarlierMessageSet(const std::string& target, const std::string& id, const TQBSend& send);
// Whether the journal holds the set of that id open (sent, its outcome not
// known yet or undecided).
bool OpenMessageSet(const std::string& target, const std::string& id);

// The user's answers about an undecided set (or an unreadable journal line,
// whose Id is the line): taken as in the books (the candidate of that id,
// read back; none named: the user's word), or as not in the books (the
// request sent again under its id, or, when the package refused that id,
// under a fresh one; none sent when the caller sends its own write under the
// id, sendAgain false). Each returns the outcome as it is logged; InTheBooks
// and SendAgain return the write's answer in answer when there is one.
// claim: the caller that chose the set's id takes the answer (the editor's
// save); otherwise the set stays answered for that caller to ask.
// The candidate the user chose is no longer as the question showed it
// (another desk changed it since): nothing was settled, and Write() is the
// write again, with what the candidate holds now, to be put to the user.
class EQBCandidateChanged : public EIBizQB {
public:
    EQBCandidateChanged(const std::string& text, TQBUndecidedWrite write);
    const TQBUndecidedWrite& Write() const { return write_; }

private:
    TQBUndecidedWrite write_;
};

// A candidate is taken only as it was shown (write.Candidates): one that
// changed since raises EQBCandidateChanged.
std::string SettleQBSetInTheBooks(const std::string& target, const TQBUndecidedWrite& write,
                                  const std::string& candidateId, const TQBSend& send, std::string* answer = nullptr,
                                  bool claim = false);
std::string SettleQBSetNotInTheBooks(const std::string& target, const TQBUndecidedWrite& write, bool sendAgain,
                                     const TQBSend& send, std::string* answer = nullptr);

// Every open set of target asked about again (the package settles what it
// can), then what is left for the user: the undecided sets and the journal's
// unreadable lines, and the sets the package cannot be asked about now,
// which stay open (listed Open, kQBNotAnsweredYet). An open set the package
// answers now is settled and kept unseen for the user
// (TMessageSetJournal::Unseen), and so is one a later write's question
// settles.
std::vector<TQBUndecidedWrite> UndecidedMessageSets(const std::string& target, const TQBSend& send);

// Asks the registered question (Later when none, or while one is answered).
TQBSettleAnswer AskQBSettleQuestion(const TQBUndecidedWrite& write);

// While it lives, the next request of this thread that changes the company
// file travels with this newMessageSetID instead of a fresh one (once; later
// requests get fresh ids). A caller that recorded the id before the call can
// ask for the set's answer later, after a restart too (KeptQBMessageSetAnswer).
// An id longer than the form allows is refused (601) when the write goes.
class TQBMessageSetIdScope {
public:
    explicit TQBMessageSetIdScope(std::string id);
    ~TQBMessageSetIdScope();
    TQBMessageSetIdScope(const TQBMessageSetIdScope&) = delete;
    TQBMessageSetIdScope& operator=(const TQBMessageSetIdScope&) = delete;

private:
    std::optional<std::string> outer_;
};

// While it lives, the next request of this thread that changes the company
// file, when it is an add of a document, is told to the user with this
// amount ("152.61": the document's total as the desk shows it, tax
// included) instead of its lines' sum, in the settle and same-sale
// questions (once; later requests get none).
class TQBShownTotalScope {
public:
    explicit TQBShownTotalScope(std::string amount);
    ~TQBShownTotalScope();
    TQBShownTotalScope(const TQBShownTotalScope&) = delete;
    TQBShownTotalScope& operator=(const TQBShownTotalScope&) = delete;

private:
    std::optional<std::string> outer_;
};

// While it lives, the next request of this thread that changes the company
// file is told to the user with this customer's name (as the desk shows it)
// wherever the write is named (the settle question, the undecided window),
// kept with it in the journal, so a request that names the customer by its
// id alone is named without asking the package (once; later requests get
// none).
class TQBShownCustomerScope {
public:
    explicit TQBShownCustomerScope(std::string name);
    ~TQBShownCustomerScope();
    TQBShownCustomerScope(const TQBShownCustomerScope&) = delete;
    TQBShownCustomerScope& operator=(const TQBShownCustomerScope&) = delete;

private:
    std::optional<std::string> outer_;
};

// Takes the id a TQBMessageSetIdScope of this thread gave the next write
// (none), as that write would: a caller that sends the write under a scope
// of its own takes it first.
std::optional<std::string> TakeChosenQBMessageSetID();

// Whether this thread's last write was an add of the same sale as an
// earlier one in the books that the user kept (QBSettleQuestion.h): its
// answer is that earlier document's, and nothing was sent. Cleared by the
// call.
bool TakeQBEarlierSaleKept();

} // namespace torvane
