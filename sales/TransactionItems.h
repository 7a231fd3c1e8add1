#pragma once
// What the transaction header asks of the line items it hosts: the amounts
// its totals come from, the defaults it hands down, and the lines of the
// document the header loads or saves.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/remoting/ROTypes.h"
#include "sales/core/TransactionKinds.h"
#include "sales/core/TransactionLines.h"

namespace torvane {

class ITransactionItems {
public:
    virtual ~ITransactionItems() = default;

    virtual QWidget* Widget() = 0;
    virtual Currency GetSubtotal() = 0;
    virtual Currency GetTaxableSubtotal() = 0;
    virtual int GetItemCount() = 0;
    virtual void SetDefaultClassId(const std::string& classId) = 0;
    virtual void SetCustomerTaxCode(const std::string& taxCodeId) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetSuppressStockWarning(bool suppress) = 0;
    // Shows the lines of a document of that kind.
    virtual void LoadLines(const std::vector<TTransactionLine>& lines, TTransactionKind kind) = 0;
    // The lines a save writes.
    virtual std::vector<TTransactionLine> Lines() = 0;
    // Called whenever a line's amounts or the focused line change.
    virtual void SetChangeHandler(std::function<void()> changed) = 0;
};

// The line-items frame (TTransactionItemsFrame) as the header's lines.
std::unique_ptr<ITransactionItems> CreateTransactionItems();

} // namespace torvane
