#pragma once
// The header's tax, total and balance. Amounts are brought to whole cents the
// way the shown and sent totals always were: in binary floating point, halves
// away from zero, so 0.30 at 5 % gives 0.01 (the product is just below
// 0.015). Results are kept as whole cents, never as doubles.
#include <cstdint>
#include <string>

#include "platform/remoting/ROTypes.h"

namespace torvane {

// x brought to whole cents: trunc(x / 0.01 + 0.5) for x >= 0, trunc(x / 0.01
// - 0.5) below, the division and sum in extended precision.
std::int64_t CentsOf(double amount);
// Currency to whole cents, halves away from zero on its exact value (one
// definition, in uPaymentReceipt.cpp, which declares it too).
std::int64_t CentsOf(Currency amount);
Currency CurrencyOfCents(std::int64_t cents);

struct THeaderTotals {
    std::int64_t TaxCents = 0;
    std::int64_t TotalCents = 0;
    // Total less what was applied.
    std::int64_t BalanceCents = 0;
};

// taxable and subtotal from the line items, ratePercent the sales tax
// item's rate (0 without one), applied what payments already covered.
THeaderTotals ComputeHeaderTotals(Currency taxable, Currency subtotal, double ratePercent, Currency applied);

// "(6.0%)", "(6.25%)", "(0.0%)": the rate with one to two decimals.
std::string FormatTaxRateLabel(double ratePercent);

} // namespace torvane
