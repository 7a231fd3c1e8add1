#pragma once
// Finding a write by its content when the package no longer keeps the answer
// of its message set (a status check answered 600 does not tell a set that
// never ran from one whose kept answer was dropped): the add's document,
// payment or customer is looked up among those made since it was first sent,
// as the desk finds an appointment add by its fields. A change that carries
// its edit sequence needs no look-up: sent again, the package refuses it
// (3200) when it, or anything else, changed the object since.
#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <string>

namespace torvane {

// What a write set is looked up by; kept in the kit's journal of message
// sets (no card number, no password).
struct TQBWriteKey {
    // The set's one request ("InvoiceAddRq"); empty when the set holds
    // several, or none the look-up knows.
    std::string Request;
    std::string Version;
    std::string CustomerListID;
    std::string CustomerFullName;
    std::string RefNumber;
    std::string TxnDate;
    // A customer add's full name.
    std::string Name;
    // A document's line amounts summed, a payment's total ("" when unknown).
    std::string Amount;
    // A change that names the edit sequence it was made on.
    bool GuardedChange = false;
    // The first day the object may have been made on ("yyyy-mm-dd", a day
    // before the first sending, so that the package's clock may differ).
    std::string NotBefore;
};

// The key of a request text, not before the given day.
TQBWriteKey QBWriteKeyOf(const std::string& request, const std::string& notBefore);

// The local date a day before now.
std::string QBWriteNotBeforeToday();

enum class TQBLookupResult {
    // The object is there: answer holds the add's answer made from it.
    Found,
    // Nothing of it is there, or sending it again is safe: send it again.
    Absent,
    // The look-up cannot tell (several candidates, a kind it cannot look
    // up, the package refused the query).
    Unknown,
};

struct TQBLookup {
    TQBLookupResult Result = TQBLookupResult::Unknown;
    std::string Answer;
};

// Looks the write up through send (a query's text -> its answer; raises
// EIBizQB). The package's errors reach the caller.
TQBLookup LookUpQBWrite(const TQBWriteKey& key, const std::function<std::string(const std::string&)>& send);

// The add's answer made of the object a query found (its Ret element).
std::string QBAddAnswerFrom(const std::string& addRequestName, const pugi::xml_node& ret);

// The document of that kind ("SalesOrder") and TxnID as an add's answer;
// none when the package holds no such document. Unknown when the package
// refused the query.
TQBLookup LookUpQBAddedTxn(const std::string& kind, const std::string& txnId,
                           const std::function<std::string(const std::string&)>& send);

} // namespace torvane
