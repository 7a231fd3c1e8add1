/*
 * Keeps approved card charges in a file until they are removed, and words the message about those
 * still there. Each line is the charge's id in plain text, a blank, and the encrypted fields, so
 * Remove can find an entry without decrypting anything. Add and Remove rewrite the whole file and
 * hold the journal lock from reading to writing; otherwise two writers could lose each other's
 * entries. Read decodes line by line and counts the failures instead of stopping at them.
 */
#include "CardChargeJournal.h"

#include <botan/hex.h>
#include <botan/system_rng.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "sales/core/JournalFile.h"
#include "sales/core/uPaymentApplication.h"
#include "utils/FileDescriptor.h"
#include "utils/kbxStringCipher.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

constexpr const char* kWhat = "The card charge journal";
constexpr char kField = '\t';
// Entries of earlier versions have no transaction id.
constexpr std::size_t kFieldCount = 7;
constexpr std::size_t kEarlierFieldCount = 6;

// Tabs and line breaks would split an entry.
std::string FieldText(const std::string& text) {
    // Each such character becomes one blank, so the field count stays right but the original
    // character is not restored on reading.
    std::string plain = text;
    for (char& c : plain)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return plain;
}

// Ignores blanks and dashes: "12-345" gives "2345". Four digits or fewer are returned whole.
std::string LastFour(const std::string& cardNumber) {
    std::string digits;
    for (char c : cardNumber)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits.size() > 4 ? digits.substr(digits.size() - 4) : digits;
}

// The order here must match the indexes in ReadEntry. The amount needs no FieldText because
// std::to_string yields only digits and a sign.
std::string EntryText(const TJournaledCharge& charge) {
    return FieldText(charge.Id) + kField + FieldText(charge.ApprovedAt) + kField + FieldText(charge.CustomerListID) +
           kField + FieldText(charge.CustomerFullName) + kField + std::to_string(charge.Amount) + kField +
           FieldText(charge.CardLastFour) + kField + FieldText(charge.TransactionId);
}

// On false the charge may be partly filled, so the caller must discard it.
bool ReadEntry(const std::string& line, TJournaledCharge& charge) {
    std::string plain;
    if (!OpenSealedString(line, plain))
        return false;
    const std::vector<std::string> fields = SplitJournalFields(plain);
    if (fields.size() != kFieldCount && fields.size() != kEarlierFieldCount)
        return false;
    charge.Id = fields[0];
    charge.ApprovedAt = fields[1];
    charge.CustomerListID = fields[2];
    charge.CustomerFullName = fields[3];
    charge.CardLastFour = fields[5];
    // A six-field entry leaves the transaction id as it was in the charge passed in.
    if (fields.size() == kFieldCount)
        charge.TransactionId = fields[6];
    try {
        // Throws for text that does not start with a number or is out of range; the entry then
        // counts as unreadable.
        charge.Amount = std::stoll(fields[4]);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

std::string CardChargeJournalFile() { return paths::ApplicationConfigFolder() + "card-charges.journal"; }

TCardChargeJournal::TCardChargeJournal(std::string file) : file_(std::move(file)) {}

// An empty name stands for the default file, looked up on each call.
std::string TCardChargeJournal::File() const { return file_.empty() ? CardChargeJournalFile() : file_; }

std::vector<std::string> TCardChargeJournal::Lines() const { return ReadJournalLines(File(), kWhat); }

void TCardChargeJournal::Write(const std::vector<std::string>& lines) const { WriteJournalLines(File(), lines, kWhat); }

std::string TCardChargeJournal::Add(const std::string& customerListId, const std::string& customerFullName,
                                    TCents amount, const std::string& cardNumber, const std::string& transactionId) {
    TJournaledCharge charge;
    // Eight random bytes become 16 lowercase hex digits. The id must never contain a blank, since
    // the first blank in a line ends it.
    charge.Id = Botan::hex_encode(Botan::system_rng().random_vec(8), false);
    charge.ApprovedAt = LocalTimeNowText("%Y-%m-%d %H:%M:%S");
    charge.CustomerListID = customerListId;
    charge.CustomerFullName = customerFullName;
    charge.Amount = amount;
    charge.CardLastFour = LastFour(cardNumber);
    charge.TransactionId = transactionId;
    const std::string line = charge.Id + " " + EncryptString(EntryText(charge));
    // Taken before the lines are read and held until the function returns. The encryption above is
    // already done, so the lock covers only the file work.
    const TJournalLock lock(File(), kWhat);
    std::vector<std::string> lines = Lines();
    lines.push_back(line);
    Write(lines);
    return charge.Id;
}

void TCardChargeJournal::Remove(const std::string& id) {
    if (id.empty())
        return;
    const TJournalLock lock(File(), kWhat);
    std::vector<std::string> lines = Lines();
    // The blank belongs to the prefix, so an id cannot match a longer one that begins with it.
    const std::string prefix = id + " ";
    const auto end = std::remove_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    });
    // No entry has this id, so the file is not rewritten.
    if (end == lines.end())
        return;
    lines.erase(end, lines.end());
    Write(lines);
}

std::vector<TJournaledCharge> TCardChargeJournal::Entries() const { return Read().Entries; }

TJournalContents TCardChargeJournal::Read() const {
    TJournalContents contents;
    for (const std::string& line : Lines()) {
        const std::size_t blank = line.find(' ');
        TJournaledCharge charge;
        // The plain id must equal the encrypted one, so a line whose front was altered counts as
        // unreadable.
        if (blank != std::string::npos && ReadEntry(line.substr(blank + 1), charge) &&
            charge.Id == line.substr(0, blank))
            contents.Entries.push_back(charge);
        else
            ++contents.Unreadable;
    }
    return contents;
}

std::size_t TCardChargeJournal::RemoveStrayCopies() const { return RemoveStrayJournalCopies(File()); }

std::string UnrecordedChargesMessage(const std::vector<TJournaledCharge>& charges, std::size_t unreadable) {
    // Empty when everything could be read; with no charges either, the whole message is empty.
    const std::string unread =
        unreadable == 0 ? std::string()
                        : (unreadable == 1 ? std::string("One entry of the card charge journal")
                                           : std::to_string(unreadable) + " entries of the card charge journal") +
                              " could not be read (changed, or sealed by another user): compare the merchant service's "
                              "approved charges with the payments in QuickBooks.";
    if (charges.empty())
        return unread;
    std::string text = charges.size() == 1
                           ? "A card charge was approved but its payment was not recorded in QuickBooks:\n"
                           : "These card charges were approved but their payments were not recorded in QuickBooks:\n";
    for (const TJournaledCharge& charge : charges)
        text += "\n" + FormatDollars(charge.Amount) + " on the card ending in " + charge.CardLastFour + " for " +
                charge.CustomerFullName + ", approved " + charge.ApprovedAt;
    text += "\n\nRecord each payment in Receive Payments without processing the card again.";
    // When there are both charges and unreadable entries, the note about the latter closes the
    // message.
    if (!unread.empty())
        text += "\n\n" + unread;
    return text;
}

} // namespace torvane
