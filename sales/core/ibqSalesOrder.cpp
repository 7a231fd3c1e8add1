#include "ibqSalesOrder.h"

#include "sales/core/ibqValues.h"
#include "sales/core/ibqXml.h"

namespace torvane {

namespace {
const char* BoolText(bool value) { return value ? "true" : "false"; }
} // namespace

std::string TibqSalesOrder::KindFields(bool add) const {
    std::string fields;
    if (!add)
        fields += XmlElement("IsManuallyClosed", BoolText(IsManuallyClosed));
    return fields + XmlElement("IsToBePrinted", BoolText(IsToBePrinted));
}

void TibqSalesOrder::ReadKindFields(const pugi::xml_node& ret) {
    const std::int32_t amount = KitCents(PathText(ret, "TotalAmount"));
    Amount = amount;
    IsFullyInvoiced = KitBool(PathText(ret, "IsFullyInvoiced"));
    IsManuallyClosed = KitBool(PathText(ret, "IsManuallyClosed"));
    IsToBePrinted = KitBool(PathText(ret, "IsToBePrinted"));
}

} // namespace torvane
