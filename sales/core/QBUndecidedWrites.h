#pragma once
// The desk's writes to the package whose outcome the package cannot tell,
// for the user to settle (QBSettleQuestion.h): the rules behind the settle
// question, over one connection string. Ask() asks the package about every
// open write first (it settles what it can: a kept answer, the one document
// found by its content) and names the rest; the user's answer then settles
// one: in the books (the candidate chosen, or the user's word when none was
// found), or not, sent again under its own id (a write that ran after all is
// answered, not run twice). Each settled write leaves the journal with its
// outcome logged (MessageSetJournal.h). A write the package settled while
// nobody who sent it was there to hear it is told by Settled() until the
// user has seen it (MarkSeen), after a restart too.
#include <string>
#include <vector>

#include "sales/core/QBSettleQuestion.h"

namespace torvane {

class TQBUndecidedWrites {
public:
    explicit TQBUndecidedWrites(std::string connectionString);
    ~TQBUndecidedWrites();
    TQBUndecidedWrites(const TQBUndecidedWrites&) = delete;
    TQBUndecidedWrites& operator=(const TQBUndecidedWrites&) = delete;

    // The writes left for the user, once the package settled what it can,
    // and those it cannot be asked about now (Open: listed, not settled
    // here); raises EJournalUnreadable when the journal cannot be read.
    std::vector<TQBUndecidedWrite> Ask() const;
    // The writes the package settled that the user has not seen yet, oldest
    // first; MarkSeen once they were shown.
    std::vector<TQBSettledWrite> Settled() const;
    void MarkSeen(const std::vector<TQBSettledWrite>& seen) const;
    // The user's answer about one of them; what the user is told then.
    // Kit errors (the package cannot be reached, the chosen one cannot be
    // read, sending again failed, an Open write) reach the caller; the write
    // then stays. A candidate changed since it was shown raises
    // EQBCandidateChanged (ibqMessageSetRecovery.h), to be asked again.
    std::string Settle(const TQBUndecidedWrite& write, const TQBSettleAnswer& answer) const;

private:
    std::string connectionString_;
};

} // namespace torvane
