/*
 * Rounds amounts to whole cents, halves away from zero, and turns cents back into currency values.
 */
#include "Cents.h"

#include <cmath>

namespace torvane {

std::int64_t CentsOf(double amount) {
    // In plain double arithmetic 0.015 / 0.01 would round up to 1.5.
    const long double scaled = static_cast<long double>(amount) / 0.01L;
    return static_cast<std::int64_t>(std::trunc(amount >= 0 ? scaled + 0.5L : scaled - 0.5L));
}

std::int64_t CentsOf(Currency amount) {
    const std::int64_t raw = amount.Value;
    // Negatives are rounded as positives: -150 gives -((150 + 50) / 100) = -2.
    return raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
}

Currency CurrencyOfCents(std::int64_t cents) { return Currency::FromRaw(cents * 100); }

} // namespace torvane
