/*
 * Maps transaction kinds to their type text and layout, and list indexes or type texts back to
 * kinds. Estimate is the fallback throughout.
 */
#include "TransactionKinds.h"

namespace torvane {

const char* TransactionTypeText(TTransactionKind kind) {
    switch (kind) {
    case TTransactionKind::WorkOrder:
        return "Work Order";
    case TTransactionKind::Invoice:
        return "Invoice";
    case TTransactionKind::Estimate:
        break;
    }
    return "Estimate";
}

// An index of -1, as for no selection, gives Estimate too.
TTransactionKind TransactionKindOfIndex(int itemIndex) {
    if (itemIndex == 1)
        return TTransactionKind::WorkOrder;
    if (itemIndex == 2)
        return TTransactionKind::Invoice;
    return TTransactionKind::Estimate;
}

// The match is exact, including case: "invoice" gives Estimate.
TTransactionKind TransactionKindOfText(const std::string& typeText) {
    if (typeText == "Work Order")
        return TTransactionKind::WorkOrder;
    if (typeText == "Invoice")
        return TTransactionKind::Invoice;
    return TTransactionKind::Estimate;
}

// The values are positional, so their order must follow the fields of TTransactionTypeLayout.
TTransactionTypeLayout TransactionTypeLayoutFor(TTransactionKind kind) {
    switch (kind) {
    case TTransactionKind::WorkOrder:
        return {"W.O. No.", 80, 0, 0, false, false};
    case TTransactionKind::Invoice:
        return {"Invoice No.", 81, 3, 4, false, true};
    case TTransactionKind::Estimate:
        break;
    }
    return {"Estimate No.", 79, 3, 4, true, false};
}

} // namespace torvane
