#pragma once
// Fixed-point steps of the capacity and Zobel calculators: a Currency
// (ten-thousandths) times a double, rounded to four places with ties to
// even, computed exactly from the double's binary value.
#include <optional>

#include "platform/remoting/ROTypes.h"

namespace torvane {

// R4(Factor × Value). Empty when Value is not finite or the product does not
// fit a Currency.
std::optional<Currency> MultiplyR4(Currency factor, double value);

// Currency of a decimal with at most four places, given as its count of
// ten-thousandths ("6.283" is Fixed4(62830)).
constexpr Currency Fixed4(int64_t tenThousandths) { return Currency::FromRaw(tenThousandths); }

} // namespace torvane
