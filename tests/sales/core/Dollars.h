#pragma once
// An amount in dollars as the kit's records hold it.
#include "platform/remoting/ROTypes.h"

namespace torvane::test {

inline Currency Dollars(double amount) { return Currency::FromDouble(amount); }

} // namespace torvane::test
