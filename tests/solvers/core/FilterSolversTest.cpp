// The low/high/band-pass, narrow band-pass and Zobel parts at the defaults
// and at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solvers/core/FilterSolvers.h"
#include "solvers/core/SolverFormat.h"

namespace torvane {
namespace {

// One row of a parts table. Both numbers are compared only after formatting, so differences beyond
// the fourth decimal place don't count.
struct TPartCase {
    const char* name;
    long double computed;
    long double expected;
    const char* shown;
};

// Checks each row twice: solver against formula, then solver against the literal text. The name is
// printed on failure, since all rows share these two lines.
void ExpectParts(const std::vector<TPartCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(FormatResult(c.computed), FormatResult(c.expected)) << c.name;
        EXPECT_EQ(FormatResult(c.computed), c.shown) << c.name;
    }
}

TEST(CapacitySolver, PartsAtTheDefaults) {
    // 4 ohms, 200 Hz: R4(1000 × 4) = 4000, R4(6.283 × 200) = 1256.6,
    // R4(R4(6.283 × 4) × 200) = R4(25.132 × 200) = 5026.4.
    const TCapacityParts parts = SolveCapacity(4, 200);
    // Only the products are rounded to four places; the quotients keep their full precision and
    // the other parts are multiples of them. C5 shows it: 198.94954... × 2 gives 397.8991, while
    // doubling the rounded 198.9495 would give 397.899.
    const double l1 = 4000.0 / 1256.6;
    const double c1 = 1000000.0 / 5026.4;
    ExpectParts({
        {"L1", parts.L[0], l1, "3.1832"},
        {"C1", parts.C[0], c1, "198.9495"},
        {"L2", parts.L[1], l1 * 1.414, "4.501"},
        {"C2", parts.C[1], c1 * 0.707, "140.6573"},
        {"L3", parts.L[2], l1 * 1.5, "4.7748"},
        {"C3", parts.C[2], c1 * 1.33, "264.6029"},
        {"L4", parts.L[3], l1 * 0.5, "1.5916"},
        {"C4", parts.C[3], c1 * 0.667, "132.6993"},
        {"L5", parts.L[4], l1 * 0.75, "2.3874"},
        {"C5", parts.C[4], c1 * 2, "397.8991"},
    });
}

// Small inputs make the rounded products visible in the result. With 0.0628 L1 is 15,923.5669; the
// unrounded 0.06283 would give about 15,915.96.
TEST(CapacitySolver, FixedPointStepsRoundBeforeDividing) {
    // 6.283 × 0.01 = 0.06283 is held as 0.0628: L1 = 1000 × 1 / 0.0628.
    const TCapacityParts parts = SolveCapacity(1, 0.01);
    EXPECT_EQ(FormatResult(parts.L[0]), FormatResult(1000.0 / 0.0628));
    // R4(6.283 × 0.01) = 0.0628; × 0.01 = 0.000628, held as 0.0006.
    const TCapacityParts small = SolveCapacity(0.01, 0.01);
    // Both products are rounded, one after the other, so the order of the multiplications matters.
    // The divisor 0.0006 gives about 1.667e9, against about 1.592e9 for the unrounded 0.0006283.
    EXPECT_EQ(FormatResult(small.C[0]), FormatResult(1000000.0 / 0.0006));
    // A frequency whose product rounds to zero has no finite parts.
    const TCapacityParts zero = SolveCapacity(4, 0);
    // 4000 / 0 is infinite, and a multiple of an infinite part stays infinite, so one coil and one
    // capacitor from different places in the arrays are looked at.
    EXPECT_EQ(FormatResult(zero.L[0]), "");
    EXPECT_EQ(FormatResult(zero.C[4]), "");
}

// The parts build on each other: ca feeds la and lb, lc feeds cd, and cd feeds ld and le. Each
// coil and its capacitor have the same product, 1 / (39.472 × h × w), which is a quick check when
// a formula is changed. Here b = 400 - 60 = 340, so l = 8 / 2136.22, or 3.7449 after the factor
// 1000.
TEST(NarrowBandPassSolver, PartsAtTheDefaults) {
    // 8 ohms between 60 and 400 Hz.
    const double z = 8, h = 60, w = 400, b = w - h;
    const double l = z / (b * 6.283);
    const double c = 1 / (l * 39.472 * h * w);
    const double ca = 0.707 / (b * 6.283 * z);
    const double la = 1 / (39.472 * ca * h * w);
    const double lb = 1 / ((b * 6.283) * (b * 6.283) * ca);
    const double cb = 1 / (39.472 * lb * h * w);
    const double lc = 0.5 * z / (b * 6.283);
    const double cd = 1 / ((b * 6.283) * (b * 6.283) * 1.4884 * lc);
    const double ld = 1 / ((b * 6.283) * (b * 6.283) * 0.499849 * cd);
    const double ce = 1 / (39.472 * h * w * ld);
    const double le = 1 / (39.472 * h * w * cd);
    const double cc = 1 / (39.472 * h * w * lc);
    const TNarrowBandParts parts = SolveNarrowBandPass(z, h, w);
    // The local letters don't follow the field names: ld and ce are the third order L1 and C1, le
    // and cd its L2 and C2. Coils are scaled by 1000 and capacitors by 1000000.
    ExpectParts({
        {"L1", parts.L1, l * 1000, "3.7449"},
        {"C1", parts.C1, c * 1000000, "281.8744"},
        {"second order L1", parts.L12, la * 1000, "25.5162"},
        {"second order C1", parts.C12, ca * 1000000, "41.3698"},
        {"L2", parts.L2, lb * 1000, "5.2969"},
        {"C2", parts.C2, cb * 1000000, "199.2852"},
        {"third order L1", parts.L13, ld * 1000, "5.5756"},
        {"third order C1", parts.C13, ce * 1000000, "189.3236"},
        {"third order L2", parts.L23, le * 1000, "13.4253"},
        {"third order C2", parts.C23, cd * 1000000, "78.6275"},
        {"L3", parts.L3, lc * 1000, "1.8725"},
        {"C3", parts.C3, cc * 1000000, "563.7488"},
    });
}

// Swapping the frequencies turns b from 340 into -340 but leaves h × w at 24000. Every formula is
// odd in b, so only the sign changes and the digits match exactly.
TEST(NarrowBandPassSolver, ANegativeBandwidthGivesNegativePartsAndAZeroOneNone) {
    // The frequencies swapped: every part is the default's with a minus sign.
    const TNarrowBandParts negative = SolveNarrowBandPass(8, 400, 60);
    const TNarrowBandParts positive = SolveNarrowBandPass(8, 60, 400);
    const std::pair<double, double> parts[] = {
        {negative.L1, positive.L1},   {negative.C1, positive.C1},   {negative.L12, positive.L12},
        {negative.C12, positive.C12}, {negative.L2, positive.L2},   {negative.C2, positive.C2},
        {negative.L13, positive.L13}, {negative.C13, positive.C13}, {negative.L23, positive.L23},
        {negative.C23, positive.C23}, {negative.L3, positive.L3},   {negative.C3, positive.C3}};
    for (const auto& [swapped, normal] : parts)
        EXPECT_EQ(FormatResult(swapped), "-" + FormatResult(normal));

    // Equal frequencies make b zero. Plain division would make l infinite and then c = 1 /
    // infinity = 0, shown as "0"; the solver must leave all twelve parts without a finite value
    // instead.
    const TNarrowBandParts zero = SolveNarrowBandPass(8, 200, 200);
    for (double part : {zero.L1, zero.C1, zero.L12, zero.C12, zero.L2, zero.C2, zero.L13, zero.C13, zero.L23, zero.C23,
                        zero.L3, zero.C3})
        EXPECT_EQ(FormatResult(part), "");
}

TEST(ZobelSolver, PartsAtTheDefaultsAndRoundedResistor) {
    const TZobelParts parts = SolveZobel(8, 200);
    // R4(R4(6.283 × 8) × 200) = R4(50.264 × 200) = 10052.8.
    ExpectParts({
        {"Capacitor", parts.Capacitor, 1000000.0 / 10052.8, "99.4748"},
        {"Resistor", parts.Resistor, 1.25 * 8, "10"},
    });
    // 1.25 × 0.01234 = 0.015425 is held as 0.0154.
    EXPECT_EQ(FormatResult(SolveZobel(0.01234, 200).Resistor), "0.0154");
    // The frequency 0 makes the divisor 0. The resistor, 1.25 times the impedance, doesn't depend
    // on the frequency.
    EXPECT_EQ(FormatResult(SolveZobel(8, 0).Capacitor), "");
}

} // namespace
} // namespace torvane
