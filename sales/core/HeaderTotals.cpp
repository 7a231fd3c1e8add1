#include "HeaderTotals.h"

#include <cmath>
#include <cstdio>

namespace torvane {

std::int64_t CentsOf(double amount) {
    // The scaling runs in extended precision, as the totals always were
    // computed: 0.015 held as a double stays just below the half cent
    // (in plain double arithmetic it would round up to 1.5).
    const long double scaled = static_cast<long double>(amount) / 0.01L;
    return static_cast<std::int64_t>(std::trunc(amount >= 0 ? scaled + 0.5L : scaled - 0.5L));
}

Currency CurrencyOfCents(std::int64_t cents) { return Currency::FromRaw(cents * 100); }

THeaderTotals ComputeHeaderTotals(Currency taxable, Currency subtotal, double ratePercent, Currency applied) {
    THeaderTotals totals;
    totals.TaxCents = CentsOf(taxable.ToDouble() * (ratePercent / 100));
    const Currency total = Currency::FromRaw(subtotal.Value + CurrencyOfCents(totals.TaxCents).Value);
    totals.TotalCents = CentsOf(total.ToDouble());
    totals.BalanceCents = CentsOf(Currency::FromRaw(total.Value - applied.Value).ToDouble());
    return totals;
}

std::string FormatTaxRateLabel(double ratePercent) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", ratePercent);
    std::string number = text;
    // "0.0#": the second decimal only when it is not zero.
    if (number.size() > 1 && number.back() == '0')
        number.pop_back();
    return "(" + number + "%)";
}

} // namespace torvane
