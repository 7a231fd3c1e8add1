#pragma once
// The one display format of every number a calculator shows,
// "#,###,###,##0.####": thousands grouped, at least one integer digit, at
// most four decimals rounded half away from zero, trailing decimal zeros and
// a bare decimal separator dropped, a leading minus sign for a negative value.
#include <string>

namespace torvane {

// The separators of the user's locale (UTF-8; a group separator may be a
// multi-byte space).
struct TNumberSeparators {
    std::string Thousands = ",";
    std::string Decimal = ".";
};

// The formatted value; empty for a value without a finite result (a zero
// divisor, the root of a negative), so the output box shows nothing. A value
// that rounds to zero shows "0" without a sign.
std::string FormatResult(long double value, const TNumberSeparators& separators = {});

} // namespace torvane
