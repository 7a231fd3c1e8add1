#include "HeaderAddressText.h"

#include "platform/SysUtils.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/uQBCustomer.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

struct TAddressParts {
    const std::string* Lines[4];
    const std::string& City;
    const std::string& State;
    const std::string& PostalCode;
    const std::string* Country;
};

std::string CityLine(const std::string& city, const std::string& state, const std::string& postalCode) {
    std::string line = city;
    if (!city.empty() && !state.empty())
        line += ",";
    for (const std::string* part : {&state, &postalCode}) {
        if (part->empty())
            continue;
        if (!line.empty())
            line += " ";
        line += *part;
    }
    return line;
}

std::string MemoText(const TAddressParts& parts) {
    std::string text;
    for (const std::string* line : parts.Lines)
        if (!line->empty())
            text += *line + "\n";
    text += CityLine(parts.City, parts.State, parts.PostalCode) + "\n";
    if (parts.Country)
        text += *parts.Country + "\n";
    return TrimTrailingLineBreaks(Trim(text));
}

} // namespace

std::string AddressMemoText(const std::string& aggregate) {
    TibqAddress address;
    address.SetAggregate(aggregate);
    return MemoText({{&address.Line1, &address.Line2, &address.Line3, &address.Line4},
                     address.City,
                     address.State,
                     address.PostalCode,
                     &address.Country});
}

std::string BillAddressMemoText(const TQBCustomer& customer) {
    return MemoText({{&customer.Addr1, &customer.Addr2, &customer.Addr3, &customer.Addr4},
                     customer.City,
                     customer.State,
                     customer.PostalCode,
                     nullptr});
}

std::string AddressAggregateOfMemo(const std::vector<std::string>& memoLines) {
    TibqAddress address;
    std::string* lines[] = {&address.Line1, &address.Line2, &address.Line3, &address.Line4};
    for (std::size_t at = 0; at < memoLines.size() && at < 4; ++at)
        *lines[at] = memoLines[at];
    return address.Aggregate();
}

} // namespace torvane
