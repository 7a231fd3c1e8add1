#pragma once
// The billing address as the header's memo shows it, one address line per
// memo line, and the address aggregate sent from the memo.
#include <string>
#include <vector>

namespace torvane {

class TQBCustomer;

// From a document's address aggregate: the non-empty lines 1 to 4, the
// "City, State Postal" line (added even when empty) and the country (also
// when empty); the whole text trimmed at both ends. Lines end with "\n".
// Raises EibqAddress for text that is no aggregate.
std::string AddressMemoText(const std::string& aggregate);
// The same from a customer's bill address, without a country line.
std::string BillAddressMemoText(const TQBCustomer& customer);

// Memo lines 1 to 4 (those there are) as Line1 to Line4 of an otherwise
// empty address; its aggregate, values escaped.
std::string AddressAggregateOfMemo(const std::vector<std::string>& memoLines);

} // namespace torvane
