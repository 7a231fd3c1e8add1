#pragma once
// The kit's invoice.
#include <cstdint>

#include "sales/core/Cents.h"
#include "sales/core/ibqSalesTxn.h"

namespace torvane {

class TibqInvoice : public TibqSalesTxn {
public:
    // Read only, in cents: what payments applied (negative, as the package
    // writes it) and what is still owed.
    TCents AppliedAmount = 0;
    TCents BalanceRemaining = 0;
    // Written by an add and an update.
    bool IsToBePrinted = false;

protected:
    const char* TxnName() const override { return "Invoice"; }
    std::string KindFields(bool add) const override;
    void ReadKindFields(const pugi::xml_node& ret) override;
    void ThrowError(int code, const std::string& text, bool answerLost) const override {
        throw EibqInvoice(code, text, answerLost);
    }
};

} // namespace torvane
