#pragma once
// Finding a write by its content when the package keeps no answer of its
// message set (a status check answered 600 or 9002 does not tell a set that
// never ran from one whose kept answer was dropped).
//
// Only what the package made after the set was first sent counts, by the
// package's own evidence: before an add is sent, the ids of the objects it
// could be confused with (the customer's documents of that kind on that day,
// the customer's payments on that day, a customer of that full name) are
// taken from the package into the key, and the look-up leaves them out. A
// candidate then matches the whole content sent: customer, date, reference
// number when the add named one, every line (item, description when sent,
// quantity, rate, amount) in order, memo and total; a payment its total,
// number, memo, method, every application and the merchant service's id of
// its charge; a new document linked to its source, that link. None found:
// the add is not there. Any found, one or more, is only a candidate: another
// desk (or this one, for another sale) can enter the very same document, and
// nothing the package states ties a document to the set that made it, so
// what the look-up finds is named for the user to settle, never taken alone.
//
// A change that carries its edit sequence needs no look-up: sent again, the
// package refuses it (3200) when it, or anything else, changed the object.
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace torvane {

// One line of a document add as sent; empty values were not sent.
struct TQBWriteLine {
    // ItemRef's ListID, else its FullName.
    std::string Item;
    std::string Desc;
    std::string Quantity;
    std::string Rate;
    std::string RatePercent;
    std::string Amount;
};

// One application of a payment add.
struct TQBWriteApplication {
    std::string TxnID;
    std::string Amount;
};

// What a write set is looked up by; kept in the kit's journal of message
// sets (no card number, no password).
struct TQBWriteKey {
    // The set's one add the look-up knows ("InvoiceAddRq",
    // "ReceivePaymentAddRq", "CustomerAddRq"); empty for anything else.
    std::string Request;
    // The set's one change ("InvoiceModRq"); empty for anything else.
    std::string Change;
    std::string Version;
    std::string CustomerListID;
    std::string CustomerFullName;
    std::string RefNumber;
    std::string TxnDate;
    std::string Memo;
    // A customer add's full name.
    std::string Name;
    // A document's line amounts summed, a payment's total ("" when unknown).
    std::string Amount;
    // A document's total as the desk showed it, tax included (the user's
    // words name it; the look-up never matches by it); empty when the
    // caller named none (TQBShownTotalScope).
    std::string Total;
    std::vector<TQBWriteLine> Lines;
    // A new document linked to its source.
    std::string LinkToTxnID;
    // A payment's method (ListID, else FullName), its applications and the
    // merchant service's id of its charge.
    std::string PaymentMethod;
    std::vector<TQBWriteApplication> Applications;
    std::string CardTransId;
    // A change that names the edit sequence it was made on, and the object
    // it changes (TxnID or ListID).
    bool GuardedChange = false;
    std::string ObjectId;
    // The package's ids that were there before the set was first sent; only
    // when Snapshot holds (the package answered the question).
    bool Snapshot = false;
    std::vector<std::string> Existing;
    // Keys of the journal's first form know no snapshot, only the first day
    // the object may have been made on: what they find is never taken alone.
    std::string NotBefore;
};

// The key of a request text (no snapshot yet).
TQBWriteKey QBWriteKeyOf(const std::string& request);

// The key as one journal field, and back (false for a text that is none).
std::string QBWriteKeyText(const TQBWriteKey& key);
bool ReadQBWriteKeyText(const std::string& text, TQBWriteKey& key);

// Whether a write of key b could be confused with the set of key a, or is
// the same object's: an add for the same customer (a customer add of the
// same full name), a change of the same object. A key the look-up knows
// nothing of could be anything.
bool QBWritesCollide(const TQBWriteKey& a, const TQBWriteKey& b);

// The amount the user is told of the key's write: a document's total as the
// desk showed it, else its lines' sum; a payment's total.
std::string QBWriteAmount(const TQBWriteKey& key);

// What the key's write is, in the user's words ("invoice", "payment",
// "customer", "change of an invoice", "change").
std::string QBWriteWhat(const TQBWriteKey& key);

using TQBQuerySend = std::function<std::string(const std::string&)>;

// Asks the package for the ids the look-up must leave out, before the set
// is sent. Transport errors (EIBizQB) reach the caller, and so does a
// package too busy to answer (3011); a package that refuses the question
// leaves the key without a snapshot.
void TakeQBWriteSnapshot(TQBWriteKey& key, const TQBQuerySend& send);

enum class TQBLookupResult {
    // The object read by its id is there: answer holds the add's answer made
    // from it (a read by id; a look-up by content never finds this).
    Found,
    // Nothing of it is there, or sending it again is safe: send it again.
    Absent,
    // The look-up cannot tell (candidates found by content, a kind it cannot
    // look up, the package refused the query).
    Unknown,
};

// An object the look-up found, in the user's words (never a card number).
struct TQBCandidate {
    std::string Id;
    std::string RefNumber;
    std::string TxnDate;
    std::string Amount;
    std::string Memo;
    std::string TimeCreated;
    std::string Name;
    // The package's edit sequence when it was read: another desk's change
    // since moves it on. (Defaulted: a candidate named without it is
    // compared by what the user read.)
    std::string EditSequence = {};
};

struct TQBLookup {
    TQBLookupResult Result = TQBLookupResult::Unknown;
    std::string Answer;
    // Of Unknown: why. What it found (of Found: the object read).
    std::string Why;
    std::vector<TQBCandidate> Candidates;
};

// Looks the write up through send (a query's text -> its answer; raises
// EIBizQB). Transport errors, and a package too busy to answer (3011), reach
// the caller; a refused query is Unknown.
TQBLookup LookUpQBWrite(const TQBWriteKey& key, const TQBQuerySend& send);

// The object an add's answer names, in the user's words (an empty Id when
// it names none).
TQBCandidate QBCandidateOfAnswer(const std::string& addRequestName, const std::string& answer);

// The add's answer made of the object a query found (its Ret element).
std::string QBAddAnswerFrom(const std::string& addRequestName, const pugi::xml_node& ret);

// The document of that kind ("SalesOrder") and TxnID as an add's answer;
// none when the package holds no such document. Unknown when the package
// refused the query.
TQBLookup LookUpQBAddedTxn(const std::string& kind, const std::string& txnId, const TQBQuerySend& send);

// The object of that id as the answer of the key's add (a candidate the
// user chose, or the document an earlier add's answer named); Found, Absent
// when the package holds none, Unknown when it refused the query.
TQBLookup ReadQBCandidate(const TQBWriteKey& key, const std::string& id, const TQBQuerySend& send);

// The full name of the customer of that ListID, for the user's words;
// empty when the package cannot say (refused, none, not reached).
std::string QBCustomerFullName(const std::string& version, const std::string& listId, const TQBQuerySend& send);

// What makes the key's add the sale it is, as one text: the customer (its
// ListID, else its full name), and the whole content the look-up matches
// (date, reference number, lines, memo, total; a payment's method,
// applications and charge). Empty for a write that is no sale a user could
// enter twice: a change, a customer add (the package refuses a second name),
// a document linked to its source (the package refuses a second link), one
// the look-up does not know.
std::string QBSaleContentText(const TQBWriteKey& key);

} // namespace torvane
