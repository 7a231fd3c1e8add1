#pragma once
// Amounts as whole cents, the unit every shown and sent total is kept in.
#include <cstdint>

#include "platform/remoting/ROTypes.h"

namespace torvane {

// The desk's money: whole cents in 64 bits, never a binary fraction. The kit,
// the accounting layer and the stand-in package keep amounts in it.
using TCents = std::int64_t;

// x brought to whole cents: trunc(x / 0.01 + 0.5) for x >= 0, trunc(x / 0.01
// - 0.5) below, the division and sum in extended precision, as computed
// amounts (a rate times a taxable sum) always were: 0.30 at 5 % gives 0.01,
// the product being just below 0.015.
std::int64_t CentsOf(double amount);
// A currency value (ten-thousandths) as whole cents, halves away from zero,
// exactly: 0.0150 gives 2.
std::int64_t CentsOf(Currency amount);
Currency CurrencyOfCents(std::int64_t cents);

} // namespace torvane
