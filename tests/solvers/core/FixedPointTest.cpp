// The fixed-point step of the capacity and Zobel calculators: Currency times
// a double, rounded to four places with ties to even, from the double's
// exact value.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "solvers/core/FixedPoint.h"

namespace torvane {
namespace {

TEST(FixedPointR4, RoundsToFourPlacesWithTiesToEven) {
    const struct {
        int64_t factor; // ten-thousandths
        double value;
        int64_t raw; // the expected ten-thousandths
    } cases[] = {
        {62830, 200, 12566000},  // 6.283 × 200 = 1256.6
        {62830, 4, 251320},      // 6.283 × 4 = 25.132
        {251320, 200, 50264000}, // 25.132 × 200 = 5026.4
        {10000000, 4, 40000000}, // 1000 × 4
        {12500, 8, 100000},      // 1.25 × 8 = 10
        {1, 0.5, 0},             // 0.00005: a tie, to the even 0
        {3, 0.5, 2},             // 0.00015: a tie, up to the even 0.0002
        {5, 0.5, 2},             // 0.00025: down to 0.0002
        {7, 0.5, 4},             // 0.00035: up to 0.0004
        {62830, 0.25, 15708},    // 1.57075: up to the even 1.5708
        {62850, 0.25, 15712},    // 1.57125: down to the even 1.5712
        {10000, 0.00015, 1},     // the double is just below the tie: 0.0001
        {10000, 0.00025, 3},     // the double is just above the tie: 0.0003
        {62830, 0.1, 6283},      // 0.1 is a little above a tenth
        {-3, 0.5, -2},           // negatives: ties to even both ways
        {3, -0.5, -2},
        {-5, -0.5, 2},
        {-7, 0.5, -4},
        {-62830, 0.25, -15708},
        {1, 1e-300, 0}, // far below half a ten-thousandth
        {62830, 0, 0},
    };
    for (const auto& c : cases) {
        const auto result = MultiplyR4(Fixed4(c.factor), c.value);
        ASSERT_TRUE(result.has_value()) << c.factor << " x " << c.value;
        EXPECT_EQ(result->Value, c.raw) << c.factor << " x " << c.value;
    }
}

TEST(FixedPointR4, NoValueBeyondTheCurrencyRangeOrForANonFiniteFactor) {
    const int64_t largest = std::numeric_limits<int64_t>::max();
    EXPECT_FALSE(MultiplyR4(Fixed4(largest), 2).has_value());
    EXPECT_FALSE(MultiplyR4(Fixed4(62830), 1e300).has_value());
    EXPECT_FALSE(MultiplyR4(Fixed4(62830), std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(MultiplyR4(Fixed4(62830), std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_EQ(MultiplyR4(Fixed4(largest), 1)->Value, largest);
    EXPECT_FALSE(MultiplyR4(Fixed4(10000), 9007199254740992.0).has_value());         // 2^53 × 1
    EXPECT_EQ(MultiplyR4(Fixed4(1), 9007199254740992.0)->Value, 9007199254740992LL); // 2^53 × 0.0001
}

} // namespace
} // namespace torvane
