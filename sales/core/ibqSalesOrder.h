#pragma once
// The kit's sales order (the shop's work order).
#include <cstdint>

#include "sales/core/Cents.h"
#include "sales/core/ibqSalesTxn.h"

namespace torvane {

class TibqSalesOrder : public TibqSalesTxn {
public:
    // Read only: the total in cents, and whether an invoice was made from
    // the whole order.
    TCents Amount = 0;
    bool IsFullyInvoiced = false;
    // Written by an update; IsToBePrinted also by an add.
    bool IsManuallyClosed = false;
    bool IsToBePrinted = false;

protected:
    const char* TxnName() const override { return "SalesOrder"; }
    std::string KindFields(bool add) const override;
    void ReadKindFields(const pugi::xml_node& ret) override;
    void ThrowError(int code, const std::string& text, bool answerLost) const override {
        throw EibqSalesOrder(code, text, answerLost);
    }
};

} // namespace torvane
