#pragma once
// The three header documents (estimate, work order, invoice): their type
// texts, the type combo's item index, and how the header looks for each.
#include <string>

namespace torvane {

// The values are the type combo's item indexes.
enum class TTransactionKind { Estimate = 0, WorkOrder = 1, Invoice = 2 };

// "Estimate", "Work Order", "Invoice".
const char* TransactionTypeText(TTransactionKind kind);
// The kind of a combo index; every index other than 1 and 2 (none chosen
// included) is an estimate.
TTransactionKind TransactionKindOfIndex(int itemIndex);
// The kind of a type text; anything but "Invoice" and "Work Order" is an
// estimate.
TTransactionKind TransactionKindOfText(const std::string& typeText);

// What the header shows for a kind.
struct TTransactionTypeLayout {
    const char* NumberCaption;
    int HelpContext;
    int PaddingLeft;
    int PaddingRight;
    bool SuppressStockWarning;
    bool ShowBalance;
};

TTransactionTypeLayout TransactionTypeLayoutFor(TTransactionKind kind);

} // namespace torvane
