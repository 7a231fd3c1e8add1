/*
 * Gives the shared add, update and load of TibqSalesTxn the sales order's own elements.
 */
#include "ibqSalesOrder.h"

#include "sales/core/QBValues.h"
#include "sales/core/ibqXml.h"

namespace torvane {

std::string TibqSalesOrder::KindFields(bool add) const {
    std::string fields;
    // Only an update carries the closed mark, so setting it before an Add has no effect on the
    // request.
    if (!add)
        fields += XmlElement("IsManuallyClosed", QBBoolText(IsManuallyClosed));
    return fields + XmlElement("IsToBePrinted", QBBoolText(IsToBePrinted));
}

void TibqSalesOrder::ReadKindFields(const pugi::xml_node& ret) {
    const TCents amount = QBAmountCentsOrZero(PathText(ret, "TotalAmount"));
    Amount = amount;
    IsFullyInvoiced = QBBoolOrFalse(PathText(ret, "IsFullyInvoiced"));
    IsManuallyClosed = QBBoolOrFalse(PathText(ret, "IsManuallyClosed"));
    IsToBePrinted = QBBoolOrFalse(PathText(ret, "IsToBePrinted"));
}

} // namespace torvane
