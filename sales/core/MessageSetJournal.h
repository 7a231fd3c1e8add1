#pragma once
// The kit's journal of message sets whose outcome it must be able to learn
// after a restart (message-sets.journal in the user's configuration folder,
// written whole through JournalFile.h): a write set is entered before it is
// sent and leaves once its answer came; one whose call went unanswered stays
// until the package told what became of it, or the user settled it. Each
// entry holds the set's id, a digest of the package and user it went to
// (never the password), a keyed digest of its request text (an HMAC under
// this installation's "message-sets.key", so it tells nothing of a card
// number the request held), the key it is looked up by (QBWriteLookup.h),
// the request itself sealed with the user's own key (so the user can have it
// sent again), when it was first sent, and, once the package could not tell
// what became of it, why and what candidates it found. A set whose id the
// caller chose (TQBMessageSetIdScope) stays once answered too, with the
// TxnID its answer named, so that its caller can still learn what it added
// after the package dropped the kept answer; the newest kAnsweredKept of
// those stay. An add also keeps a keyed digest of the sale it makes
// (QBSaleContentText), while it is open and, once it is in the books, as a
// recent add: every one of the sale answered within kRecentAddAge is what
// the same sale entered again is told apart by, whatever was saved between,
// after a restart too (the journal keeps the newest kRecentAdds of them, whoever
// chose their ids).
//
// The journal never forgets: a line it cannot read (a damaged field, a line
// of a later form) is kept in the file as it is and named by SetAside(),
// for the user to settle; every line carries a check of its own text, so a
// damaged field is found even where it still decodes. A settled entry leaves
// with its outcome written to message-sets.log; a settled unreadable line
// goes, as it was, to message-sets.set-aside. Every change of the three
// files holds the journal's lock (TJournalLock, JournalFile.h), so desks
// and tools sharing the profile never write over each other's entries.
//
// A set the package settled while its caller was not there to hear it (an
// open set answered at a later start, in the settle window, or before
// another write) is also kept in message-sets.unseen until the user has
// seen it, after a restart too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sales/core/QBWriteLookup.h"

namespace torvane {

struct TJournalledMessageSet {
    std::string Id;
    std::string Target;
    std::string RequestDigest;
    // The digest of the journal's first form: plain SHA-256, not keyed.
    bool PlainDigest = false;
    // The set's first request ("InvoiceAddRq"): a kept answer holds its
    // response element.
    std::string RequestName;
    bool Answered = false;
    // The package answered about it but could not tell whether it ran: the
    // user settles it.
    bool Undecided = false;
    // The caller chose the id.
    bool Chosen = false;
    // Of an answered set: the kind ("SalesOrder") and TxnID it added.
    std::string AddedKind;
    std::string AddedTxnId;
    // Local time it was first sent, "yyyy-mm-dd hh:mm".
    std::string SentAt;
    // Of an undecided set: why the package cannot tell, and what it found.
    std::string Why;
    std::vector<TQBCandidate> Candidates;
    // The request sealed with the user's key; empty when too large to keep
    // or once answered.
    std::string SealedRequest;
    // The customer's full name, as the package or the request named it.
    std::string CustomerName;
    // The user said it is not in the books: what the package cannot tell
    // counts as absent.
    bool UserSaysAbsent = false;
    // The package refused its id for good (9001, 9002 on sending): it goes
    // again only under a fresh one.
    bool IdRefused = false;
    // Of an answered set whose id its caller chose: the answer reached that
    // caller (or the caller read it since). One another write learnt stays
    // until its caller asks for it.
    bool Claimed = false;
    TQBWriteKey Key;
    // Of an add the user could enter again: the keyed digest of its sale
    // (MessageSetSaleDigest); kept once answered only while it is in the
    // books (its answer named the document, or the user said so).
    std::string SaleKey;
    // When its outcome was learnt, in milliseconds since the epoch (0: open).
    std::int64_t SettledAt = 0;
};

// A set the package settled for nobody: what the user is told of it.
struct TSettledMessageSet {
    std::string Id;
    std::string Target;
    // "invoice", "payment", ...
    std::string What;
    std::string Customer;
    // Local times it was sent and settled, "yyyy-mm-dd hh:mm".
    std::string SentAt;
    std::string SettledAt;
    // The document its answer named (an empty Id when it named none).
    TQBCandidate Document;
    // Its answer refused it (the package's code and words): it is not in
    // the books.
    std::string Refusal;
};

class TMessageSetJournal {
public:
    // Answered sets kept: the oldest claimed ones leave first; unclaimed
    // ones only past kUnclaimedKept.
    static constexpr std::size_t kAnsweredKept = 256;
    static constexpr std::size_t kUnclaimedKept = 4096;
    // A request larger than this is not kept for sending again.
    static constexpr std::size_t kMaxKeptRequest = std::size_t(256) << 10;
    // Recent adds: answered adds in the books settled at most kRecentAddAge
    // ago; the newest this many are kept, more than a shop's busiest day.
    static constexpr std::size_t kRecentAdds = 1000;
    static constexpr std::int64_t kRecentAddAge = std::int64_t(24) * 60 * 60 * 1000;

    // The journal in the user's configuration folder.
    TMessageSetJournal();
    explicit TMessageSetJournal(std::string file);

    const std::string& File() const { return file_; }

    // Reading raises EJournalUnreadable (JournalFile.h) when the file cannot
    // be read as a journal; nothing is then taken for empty.
    std::vector<TJournalledMessageSet> Entries() const;
    // The lines that cannot be read, as they are in the file.
    std::vector<std::string> SetAside() const;
    // The unanswered sets sent to that target, oldest first.
    std::vector<TJournalledMessageSet> Unanswered(const std::string& target) const;
    std::optional<TJournalledMessageSet> Find(const std::string& target, const std::string& id) const;
    // The recent adds of that target and sale (every one kept, whatever
    // else was saved since), newest first (of those settled in the same millisecond, the one later in the
    // file); now is milliseconds since the epoch (MessageSetClockNow).
    std::vector<TJournalledMessageSet> RecentAdds(const std::string& target, const std::string& saleKey,
                                                  std::int64_t now) const;
    // Enters or replaces the set of that target and id. Raises
    // torvane::Exception when the file cannot be written.
    void Put(const TJournalledMessageSet& entry);
    void Remove(const std::string& target, const std::string& id);
    // Takes the set out and writes its outcome to the log.
    void Settle(const TJournalledMessageSet& entry, const std::string& outcome);
    // Writes the set's outcome to the log (a set that stays, answered).
    void LogOutcome(const TJournalledMessageSet& entry, const std::string& outcome);
    // Takes an unreadable line out (the user settled it): it goes, as it is,
    // to the set-aside file, and its outcome to the log.
    void SettleSetAside(const std::string& line, const std::string& outcome);

    // Sets the package settled for nobody, not yet seen by the user: kept
    // (the newest 1,000) until MarkSeen. A line that cannot be read stays in
    // the file and is not listed.
    void PutUnseen(const TSettledMessageSet& settled);
    std::vector<TSettledMessageSet> Unseen(const std::string& target) const;
    void MarkSeen(const std::string& target, const std::vector<std::string>& ids);

    // The log of settled entries and the file of settled unreadable lines.
    std::string LogFile() const;
    std::string SetAsideFile() const;
    std::string UnseenFile() const;

private:
    struct TContents;
    TContents Read() const;
    void Write(const TContents& contents) const;
    void Log(const std::vector<std::string>& fields) const;
    // The caller holds the lock.
    void AppendLog(const std::vector<std::string>& fields) const;

    std::string file_;
};

std::string MessageSetJournalFile();

// The keyed digest of a request sent to target (this installation's key),
// and the plain one of the journal's first form.
std::string MessageSetRequestDigest(const std::string& target, const std::string& request);
std::string PlainMessageSetRequestDigest(const std::string& target, const std::string& request);
// The digest of a target (the package and user, never a secret).
std::string MessageSetTargetDigest(const std::string& target);
// The keyed digest of the sale an add sent to target makes; empty for a
// write that makes none (QBSaleContentText).
std::string MessageSetSaleDigest(const std::string& target, const TQBWriteKey& key);

// The local time now as a journal writes it ("yyyy-mm-dd hh:mm").
std::string MessageSetTimeNow();
// Milliseconds since the epoch: when a set was settled.
std::int64_t MessageSetClockNow();

} // namespace torvane
