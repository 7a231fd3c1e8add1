#include "ibqInvoice.h"

#include "sales/core/ibqValues.h"
#include "sales/core/ibqXml.h"

namespace torvane {

void TibqInvoice::ReadKindFields(const pugi::xml_node& ret) {
    const std::int32_t applied = KitCents(PathText(ret, "AppliedAmount"));
    const std::int32_t remaining = KitCents(PathText(ret, "BalanceRemaining"));
    AppliedAmount = applied;
    BalanceRemaining = remaining;
}

} // namespace torvane
