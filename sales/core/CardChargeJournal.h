#pragma once
// The journal of approved card charges whose payments are not recorded yet.
// A charge is written here as soon as the merchant service approved it and
// taken out once its payment is recorded, so money taken is still known when
// the payment is lost in between (the package refused it, the program
// ended): the next start tells the user about it.
//
// Each entry is sealed with the user's own key (EncryptString) and names the
// card by its last four digits only, and the charge by the merchant service's
// transaction id (which the recorded payment carries, so the package can be
// asked whether it holds the payment); the file is the user's alone (0600 in a
// 0700 folder) and is replaced whole on every change, through a temporary
// copy beside it that an ended program may leave behind, while holding its
// lock (JournalFile.h), so programs sharing the profile lose no charge.
#include <string>
#include <vector>

#include "sales/core/Cents.h"

namespace torvane {

struct TJournaledCharge {
    // Filled by Add: a random id and the local time of the approval.
    std::string Id;
    std::string ApprovedAt;
    std::string CustomerListID;
    std::string CustomerFullName;
    TCents Amount = 0;
    std::string CardLastFour;
    // The merchant service's id of the charge; empty in entries of earlier
    // versions.
    std::string TransactionId;
};

// What the journal holds: the entries that open, and how many do not
// (changed, or sealed with another user's key).
struct TJournalContents {
    std::vector<TJournaledCharge> Entries;
    std::size_t Unreadable = 0;
};

class TCardChargeJournal {
public:
    // The journal of the user's configuration folder, found at each use.
    TCardChargeJournal() = default;
    explicit TCardChargeJournal(std::string file);

    std::string File() const;

    // Writes the charge (only the last four digits of CardNumber) and answers
    // the entry's id; raises torvane::Exception when the file cannot be written.
    std::string Add(const std::string& customerListId, const std::string& customerFullName, TCents amount,
                    const std::string& cardNumber, const std::string& transactionId = {});
    // Takes the entry out; nothing when there is none.
    void Remove(const std::string& id);
    // The entries in the order written; one that does not open (changed, or
    // sealed with another user's key) is skipped.
    std::vector<TJournaledCharge> Entries() const;
    // The entries in the order written, and the count of those that do not
    // open (they stay in the file).
    TJournalContents Read() const;
    // Removes the temporary copies an ended program left beside the file;
    // returns how many.
    std::size_t RemoveStrayCopies() const;

private:
    std::vector<std::string> Lines() const;
    void Write(const std::vector<std::string>& lines) const;

    // Empty: CardChargeJournalFile().
    std::string file_;
};

// The journal in the user's configuration folder.
std::string CardChargeJournalFile();

// What the user is told about approved charges whose payments were not
// recorded, and about entries of the journal that could not be read (empty
// when there are neither).
std::string UnrecordedChargesMessage(const std::vector<TJournaledCharge>& charges, std::size_t unreadable = 0);

} // namespace torvane
