#pragma once
// The customer a customer edit of the desk names: what the edit shows is
// what is loaded, paid and written. Every such edit (the transaction
// header, the payments frame, the schedule's customer search) asks this one
// rule:
//   - the customer held behind the edit (picked from the tree, the stored
//     document's) while the text is still its full name;
//   - else the one customer whose full name the text is;
//   - else none, and why: no customer has that name, or several have it.
// Names compare without regard to ASCII letter case, blanks around the text
// ignored, as the package compares them.
#include <functional>
#include <string>
#include <vector>

namespace torvane {

class TQBCustomerCacheList;

// What a customer edit holds: its text and the customer behind it.
struct TCustomerEditValue {
    // The text in the edit.
    std::string Name;
    // The customer behind it when known; empty for a name only typed.
    std::string HeldId;
    std::string HeldName;
};

struct TNamedCustomer {
    // Empty when the text names no one customer.
    std::string Id;
    // Why no customer is named, one sentence for the user; empty when one is
    // or the text is empty.
    std::string Refusal;
};

// The ids of the customers whose full name is the given one (any case).
using TCustomersNamed = std::function<std::vector<std::string>(const std::string& fullName)>;

// Looks up by name only when the held customer does not stand.
TNamedCustomer NamedCustomer(const TCustomerEditValue& shown, const TCustomersNamed& customersNamed);
// The same over the desk's customer cache (it may read the slice of the
// name's first letter from the package).
TNamedCustomer NamedCustomer(const TCustomerEditValue& shown, TQBCustomerCacheList& customers);

} // namespace torvane
