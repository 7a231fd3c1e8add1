/*
 * Resolves the text of a customer edit to one customer id or to a sentence saying why there is
 * none. The held customer is tried first, then a lookup by name passed in as a function; the
 * second overload supplies that lookup from the customer cache.
 */
#include "sales/core/NamedCustomer.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "sales/core/uQBCustomerCache.h"

namespace torvane {

TNamedCustomer NamedCustomer(const TCustomerEditValue& shown, const TCustomersNamed& customersNamed) {
    const std::string name = Trim(shown.Name);
    if (name.empty())
        return {};
    // With "Abc" held, typing "abc " still keeps its id, even if several customers share that
    // name.
    if (!shown.HeldId.empty() && SameTextAscii(name, Trim(shown.HeldName)))
        return {shown.HeldId, {}};
    std::vector<std::string> ids = customersNamed(name);
    // One customer cached twice is still one customer.
    std::sort(ids.begin(), ids.end(),
              [](const std::string& a, const std::string& b) { return LowerCaseAscii(a) < LowerCaseAscii(b); });
    // unique drops only neighbours, so it needs the case-blind sort above: "A1", "B2", "a1" leaves
    // two ids.
    ids.erase(std::unique(ids.begin(), ids.end(), SameTextAscii), ids.end());
    if (ids.empty())
        return {{}, "No customer is named \"" + name + "\"."};
    if (ids.size() > 1)
        return {{}, "Several customers are named \"" + name + "\": choose one from the list."};
    return {ids.front(), {}};
}

TNamedCustomer NamedCustomer(const TCustomerEditValue& shown, TQBCustomerCacheList& customers) {
    return NamedCustomer(shown, [&customers](const std::string& fullName) {
        std::vector<std::string> ids;
        for (const TQBCustomer* customer : customers.CustomersNamed(fullName))
            ids.push_back(customer->ListID);
        return ids;
    });
}

} // namespace torvane
