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

protected:
    const char* TxnName() const override { return "Invoice"; }
    void ReadKindFields(const pugi::xml_node& ret) override;
    void ThrowError(int code, const std::string& text) const override { throw EibqInvoice(code, text); }
};

} // namespace torvane
