#pragma once
// The kit's journal of message sets whose outcome it must be able to learn
// after a restart (message-sets.journal in the user's configuration folder,
// written whole through JournalFile.h): a write set is entered before it is
// sent and leaves once its answer came; one whose call went unanswered stays
// until the package told what became of it. Each entry holds the set's id,
// a digest of the package and user it went to (never the password) and of
// its request text, and the key it is looked up by (QBWriteLookup.h). A set
// whose id the caller chose (TQBMessageSetIdScope) stays once answered too,
// with the TxnID its answer named, so that its caller can still learn what
// it added after the package dropped the kept answer; the newest
// kAnsweredKept of those stay.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sales/core/QBWriteLookup.h"

namespace torvane {

struct TJournalledMessageSet {
    std::string Id;
    std::string Target;
    std::string RequestDigest;
    // The set's first request ("InvoiceAddRq"): a kept answer holds its
    // response element.
    std::string RequestName;
    bool Answered = false;
    // The caller chose the id.
    bool Chosen = false;
    // Of an answered set: the kind ("SalesOrder") and TxnID it added.
    std::string AddedKind;
    std::string AddedTxnId;
    TQBWriteKey Key;
};

class TMessageSetJournal {
public:
    static constexpr std::size_t kAnsweredKept = 256;

    // The journal in the user's configuration folder.
    TMessageSetJournal();
    explicit TMessageSetJournal(std::string file);

    const std::string& File() const { return file_; }

    std::vector<TJournalledMessageSet> Entries() const;
    // The unanswered sets sent to that target, oldest first.
    std::vector<TJournalledMessageSet> Unanswered(const std::string& target) const;
    std::optional<TJournalledMessageSet> Find(const std::string& target, const std::string& id) const;
    // Enters or replaces the set of that target and id. Raises
    // torvane::Exception when the file cannot be written.
    void Put(const TJournalledMessageSet& entry);
    void Remove(const std::string& target, const std::string& id);

private:
    void Write(const std::vector<TJournalledMessageSet>& entries) const;

    std::string file_;
};

std::string MessageSetJournalFile();

} // namespace torvane
