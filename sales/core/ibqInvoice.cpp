/*
 * Adds to the shared sales transaction what only an invoice has: the print flag, written and read,
 * and two amounts that are only read.
 */
#include "ibqInvoice.h"

#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"

namespace torvane {

std::string TibqInvoice::KindFields(bool) const { return XmlElement("IsToBePrinted", QBBoolText(IsToBePrinted)); }

void TibqInvoice::ReadKindFields(const pugi::xml_node& ret) {
    // All three are converted before the first is assigned, so one that raises changes none.
    const TCents applied = QBAmountCentsOrZero(PathText(ret, "AppliedAmount"));
    const TCents remaining = QBAmountCentsOrZero(PathText(ret, "BalanceRemaining"));
    const bool toBePrinted = QBBoolOrFalse(PathText(ret, "IsToBePrinted"));
    AppliedAmount = applied;
    BalanceRemaining = remaining;
    IsToBePrinted = toBePrinted;
}

} // namespace torvane
