/*
 * Fills the header's memo from a document's address aggregate or a customer's bill address, and
 * reads an edited memo back into an aggregate. Each reading gets the address the memo was filled
 * from, and a customer's country, which the memo did not show, is put back last.
 */
#include "HeaderAddressText.h"

#include "sales/core/AddressMemo.h"
#include "sales/core/uQBCustomer.h"

namespace torvane {

std::string AddressMemoText(const std::string& aggregate) { return THeaderAddress::OfDocument(aggregate).MemoText(); }

std::string BillAddressMemoText(const TQBCustomer& customer) { return THeaderAddress::OfCustomer(customer).MemoText(); }

THeaderAddress THeaderAddress::OfDocument(const std::string& aggregate) {
    THeaderAddress shown;
    shown.shown_.emplace().SetAggregate(aggregate);
    return shown;
}

THeaderAddress THeaderAddress::OfCustomer(const TQBCustomer& customer) {
    THeaderAddress shown;
    TibqAddress& address = shown.shown_.emplace();
    address.Line1 = customer.Addr1;
    address.Line2 = customer.Addr2;
    address.Line3 = customer.Addr3;
    address.Line4 = customer.Addr4;
    address.City = customer.City;
    address.State = customer.State;
    address.PostalCode = customer.PostalCode;
    // Kept beside the address, not in it, so MemoText gives no country line while
    // WithUnshownCountry can still restore it.
    shown.unshownCountry_ = customer.Country;
    return shown;
}

std::string THeaderAddress::MemoText() const { return shown_ ? AddressMemoText(*shown_) : std::string(); }

std::string THeaderAddress::WithUnshownCountry(TibqAddress& address) const {
    // A memo emptied leaves no address to be in a country.
    const bool anyLine = !AddressMemoText(address).empty();
    if (address.Country.empty() && anyLine)
        address.Country = unshownCountry_;
    return address.Aggregate();
}

std::string THeaderAddress::DocumentAddress(const std::string& memoText) const {
    TibqAddress address;
    // The count of lines that found no place is dropped here; UnplacedLines gives it to a caller
    // that wants to refuse such a memo.
    StoreAddressMemo(memoText, address, Shown());
    return WithUnshownCountry(address);
}

std::string THeaderAddress::CustomerAddress(const std::string& memoText) const {
    TibqAddress address;
    ReadAddressMemo(memoText, address, Shown());
    return WithUnshownCountry(address);
}

std::size_t THeaderAddress::UnplacedLines(const std::string& memoText) const {
    TibqAddress address;
    // The same reading as in DocumentAddress, into an address that is thrown away.
    return StoreAddressMemo(memoText, address, Shown());
}

} // namespace torvane
