#pragma once
// The billing address as the header's memo shows it, one address line per
// memo line, and the addresses a save sends from the memo: the document's
// own and the one its customer keeps when the user agrees.
#include <cstddef>
#include <optional>
#include <string>

#include "sales/core/ibqAddress.h"

namespace torvane {

class TQBCustomer;

// From a document's address aggregate: the non-empty lines 1 to 4, the
// "City, State Postal" line (added even when empty) and the country (also
// when empty); the whole text trimmed at both ends.
// Raises EibqAddress for text that is no aggregate.
std::string AddressMemoText(const std::string& aggregate);
// The same from a customer's bill address, without a country line.
std::string BillAddressMemoText(const TQBCustomer& customer);

// The address the header's memo was last filled from, which tells what the
// memo's lines stand for when it is saved (the rules of AddressMemo.h): a
// city line as shown keeps its city, state and postal code, a country line
// as shown is the country, a city line typed in the shape shown
// ("Springfield, IL 62704") gives its three fields.
class THeaderAddress {
public:
    // Nothing filled yet: a memo is read as a new address.
    THeaderAddress() = default;
    // A document's address. Raises EibqAddress for text that is no aggregate.
    static THeaderAddress OfDocument(const std::string& aggregate);
    // A customer's bill address, shown without a country; the addresses a
    // save sends keep the customer's country unless the memo names one.
    static THeaderAddress OfCustomer(const TQBCustomer& customer);

    // The memo's text for it.
    std::string MemoText() const;
    // The document's address aggregate: a memo that still shows the lines
    // it was filled with gives the address as read (a stored document stays
    // as it is), any other its lines read back into their fields.
    std::string DocumentAddress(const std::string& memoText) const;
    // The aggregate the customer is to keep: the memo's lines read back into
    // their fields also when nobody edited them, since a document's address
    // may hold a city line as a plain line. Its country is empty when the
    // memo shows none and was not filled from a customer.
    std::string CustomerAddress(const std::string& memoText) const;
    // How many lines with text the memo holds past the fourth address line
    // before its city line: no address keeps them.
    std::size_t UnplacedLines(const std::string& memoText) const;

private:
    const TibqAddress* Shown() const { return shown_ ? &*shown_ : nullptr; }
    // The aggregate of address, with the country the memo does not show
    // when it names none.
    std::string WithUnshownCountry(TibqAddress& address) const;

    std::optional<TibqAddress> shown_;
    // A customer's country, which the memo never shows.
    std::string unshownCountry_;
};

} // namespace torvane
