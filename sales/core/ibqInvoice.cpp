#include "ibqInvoice.h"

#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"

namespace torvane {

void TibqInvoice::ReadKindFields(const pugi::xml_node& ret) {
    const TCents applied = QBAmountCentsOrZero(PathText(ret, "AppliedAmount"));
    const TCents remaining = QBAmountCentsOrZero(PathText(ret, "BalanceRemaining"));
    AppliedAmount = applied;
    BalanceRemaining = remaining;
}

} // namespace torvane
