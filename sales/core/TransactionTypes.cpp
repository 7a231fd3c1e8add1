/*
 * Supplies the search panel's texts for a type index, with any index outside the three kinds
 * falling back to the general wording.
 */
#include "TransactionTypes.h"

namespace torvane {

const std::vector<std::string>& TransactionTypeNames() {
    // The order must match the index constants, as names[kWorkOrderType] is entry 2, "Work Order".
    // The list is built once and lives until the program ends, so the reference stays valid.
    static const std::vector<std::string> names{"Any", "Estimate", "Work Order", "Invoice"};
    return names;
}

std::string RefNumberCaption(int typeIndex) {
    switch (typeIndex) {
    case kEstimateType:
        return "Estimate #:";
    case kWorkOrderType:
        return "Work Order #:";
    case kInvoiceType:
        return "Invoice #:";
    default:
        return "Reference #:";
    }
}

std::string TransactionTypeNoun(int typeIndex) {
    switch (typeIndex) {
    case kEstimateType:
        return "Estimates";
    case kWorkOrderType:
        return "Work Orders";
    case kInvoiceType:
        return "Invoices";
    default:
        return "Transactions";
    }
}

} // namespace torvane
