#include "HeaderFieldValues.h"

#include "sales/core/uQBCustomer.h"

namespace torvane {

namespace {

// The chosen customer's default for a field; nothing for fields a customer
// gives no default to, and for the sales tax item when the customer has none.
std::optional<std::string> CustomerDefault(THeaderField field, const TQBCustomer& customer) {
    switch (field) {
    case THeaderField::Terms:
        return customer.TermsId;
    case THeaderField::SalesRep:
        return customer.SalesRepId;
    case THeaderField::CustomerTaxCode:
        return customer.SalesTaxCodeId;
    case THeaderField::SalesTaxItem:
        if (customer.ItemSalesTaxId.empty())
            return std::nullopt;
        return customer.ItemSalesTaxId;
    case THeaderField::Customer:
    case THeaderField::Class:
    case THeaderField::CustomerMessage:
        break;
    }
    return std::nullopt;
}

} // namespace

std::string EffectiveFieldId(THeaderField field, const THeaderEdit& edit, const TQBCustomer* chosen,
                             const std::string& loaded) {
    if (edit.Changed)
        return edit.HasText ? edit.SelectedId : std::string();
    if (chosen)
        if (std::optional<std::string> value = CustomerDefault(field, *chosen))
            return *value;
    return loaded;
}

bool UsesScheduleMemo(bool hasAppointment, bool eventScheduled, bool updateWorkOrders) {
    return hasAppointment && eventScheduled && updateWorkOrders;
}

} // namespace torvane
