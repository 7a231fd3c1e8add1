#include "HeaderTotals.h"

#include <cmath>
#include <cstdio>

namespace torvane {

THeaderTotals ComputeHeaderTotals(Currency taxable, Currency subtotal, double ratePercent, Currency applied) {
    THeaderTotals totals;
    totals.TaxCents = CentsOf(taxable.ToDouble() * (ratePercent / 100));
    const Currency total = Currency::FromRaw(subtotal.Value + CurrencyOfCents(totals.TaxCents).Value);
    // Through doubles, as the shown and sent totals always were.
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
