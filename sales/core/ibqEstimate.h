#pragma once
// The kit's estimate: no ship date and no price levels; its lines carry
// markups.
#include "sales/core/ibqSalesTxn.h"

namespace torvane {

class TibqEstimate : public TibqSalesTxn {
protected:
    const char* TxnName() const override { return "Estimate"; }
    bool HasShipDate() const override { return false; }
    bool HasPriceLevels() const override { return false; }
    bool HasMarkups() const override { return true; }
    void ThrowError(int code, const std::string& text, bool answerLost) const override {
        throw EibqEstimate(code, text, answerLost);
    }
};

} // namespace torvane
