#pragma once
// What the transaction header asks of the line items it hosts: the amounts
// its totals come from, the defaults it hands down, and the lines read from
// and written into the document the header loads or saves.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/remoting/ROTypes.h"
#include "sales/core/TransactionKinds.h"

namespace torvane {

class TibqSalesTxn;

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
    // The document's lines (a sales order, estimate or invoice as kind says).
    virtual void LoadLines(TibqSalesTxn& document, TTransactionKind kind) = 0;
    virtual void SaveLines(TibqSalesTxn& document, TTransactionKind kind) = 0;
    // Called whenever a line's amounts or the focused line change.
    virtual void SetChangeHandler(std::function<void()> changed) = 0;
};

// The line-items frame (TTransactionItemsFrame) as the header's lines.
std::unique_ptr<ITransactionItems> CreateTransactionItems();

} // namespace torvane
