#pragma once
// The kit's invoice.
#include <cstdint>

#include "sales/core/ibqSalesTxn.h"

namespace torvane {

class TibqInvoice : public TibqSalesTxn {
public:
    // Read only, in cents: what payments applied (negative, as the package
    // writes it) and what is still owed.
    std::int32_t AppliedAmount = 0;
    std::int32_t BalanceRemaining = 0;

protected:
    const char* TxnName() const override { return "Invoice"; }
    void ReadKindFields(const pugi::xml_node& ret) override;
    void ThrowError(int code, const std::string& text) const override { throw EibqInvoice(code, text); }
};

} // namespace torvane
