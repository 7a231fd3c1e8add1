#include "FixedPoint.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace torvane {

std::optional<Currency> MultiplyR4(Currency factor, double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0 || factor.Value == 0)
        return Currency::FromRaw(0);

    // Value = mantissa × 2^exponent with an integer mantissa of 53 bits.
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    const auto mantissa = static_cast<int64_t>(std::ldexp(fraction, 53));
    exponent -= 53;

    const bool negative = (factor.Value < 0) != (mantissa < 0);
    using u128 = unsigned __int128;
    // Unsigned negation, so the smallest int64 has its magnitude too.
    const uint64_t factorBits = static_cast<uint64_t>(factor.Value);
    const u128 factorMagnitude = factor.Value < 0 ? u128(0 - factorBits) : u128(factorBits);
    const u128 mantissaMagnitude = static_cast<u128>(mantissa < 0 ? -mantissa : mantissa);
    // Below 2^63 × 2^53: no overflow.
    u128 product = factorMagnitude * mantissaMagnitude;

    // The raw result (ten-thousandths) is product × 2^exponent.
    constexpr u128 kLimit = static_cast<u128>(std::numeric_limits<int64_t>::max());
    u128 raw = 0;
    if (exponent >= 0) {
        if (exponent >= 63 || product > (kLimit >> exponent))
            return std::nullopt;
        raw = product << exponent;
    } else {
        const int shift = -exponent;
        if (shift >= 120) {
            // Below half a ten-thousandth (the product is under 2^116).
            raw = 0;
        } else {
            const u128 unit = u128(1) << shift;
            raw = product >> shift;
            const u128 remainder = product & (unit - 1);
            const u128 half = unit >> 1;
            if (remainder > half || (remainder == half && (raw & 1) != 0))
                ++raw;
        }
    }
    if (raw > kLimit)
        return std::nullopt;
    const auto magnitude = static_cast<int64_t>(raw);
    return Currency::FromRaw(negative ? -magnitude : magnitude);
}

} // namespace torvane
