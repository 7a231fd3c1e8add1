// Enclosure volumes, the port length and the fraction at the defaults and at
// the edges.
#include <gtest/gtest.h>

#include <numbers>

#include "solvers/core/EnclosureSolvers.h"
#include "solvers/core/SolverFormat.h"

namespace torvane {
namespace {

// With walls of 1, each outside size of 12 loses a wall at both ends: 12 - 2 × 1 = 10. The
// cylinder's radius is therefore 5, and the two sizes 12 and 6 of the quadrangular wedge add up to
// 10 + 4 = 14. Dividing by 1728 turns cubic inches into cubic feet.
TEST(Enclosures, VolumesAtTheDefaults) {
    const long double pi = std::numbers::pi_v<long double>;
    const struct {
        const char* name;
        long double computed;
        long double expected;
        const char* shown;
    } cases[] = {
        {"rectangle", RectangleVolume(12, 12, 12, 1), 10.0L * 10 * 10 / 1728, "0.5787"},
        {"cylinder", CylinderVolume(12, 12, 1), pi * 5 * 5 * 10 / 1728, "0.4545"},
        {"triangular wedge", TriangularWedgeVolume(12, 12, 12, 1), 10.0L * 10 * 5 / 1728, "0.2894"},
        {"quadrangular wedge", QuadrangularWedgeVolume(12, 12, 12, 6, 1), 10.0L * 14 * 5 / 1728, "0.4051"},
        {"port", PortLength(4, 2, 35), 2.0L * 14630000 * 2 / (35.0L * 35 * 2 * 1728) - 2 * 1.463L, "10.8968"},
        {"fraction", FractionToDecimal(1, 3), 1.0 / 3.0, "0.3333"},
    };
    for (const auto& c : cases) {
        // The first check ties the solver to the formula; the second pins the text itself, so a
        // slip shared by solver and formula still fails.
        EXPECT_EQ(FormatResult(c.computed), FormatResult(c.expected)) << c.name;
        EXPECT_EQ(FormatResult(c.computed), c.shown) << c.name;
    }
}

// Volumes are not clamped: a size of 2 leaves 2 - 2 = 0, and a size of 1 leaves -1, whose sign
// must survive.
TEST(Enclosures, ThickWallsGiveZeroOrNegativeVolumes) {
    EXPECT_EQ(FormatResult(RectangleVolume(2, 12, 12, 1)), "0");
    EXPECT_EQ(FormatResult(RectangleVolume(1, 12, 12, 1)), FormatResult(-1.0L * 10 * 10 / 1728));
    EXPECT_LT(RectangleVolume(1, 12, 12, 1), 0);
    EXPECT_EQ(FormatResult(CylinderVolume(2, 12, 1)), "0");
    EXPECT_EQ(FormatResult(TriangularWedgeVolume(12, 12, 2, 1)), "0");
    EXPECT_EQ(FormatResult(QuadrangularWedgeVolume(12, 12, 2, 2, 1)), "0");
    // The two sizes leave (1 - 2) + (2 - 2) = -1, so their sum decides the sign.
    EXPECT_LT(QuadrangularWedgeVolume(12, 12, 1, 2, 1), 0);
    // Squared, a too-thick cylinder wall still shrinks the height side only.
    EXPECT_GT(CylinderVolume(1, 12, 1), 0);
}

TEST(Enclosures, AShortPortIsNegativeAndADecimalOfThirds) {
    // Tuned high in a large box, the end correction wins.
    const long double length = PortLength(4, 10, 200);
    // 58520000 / 691200000 is about 0.0847; less 2.926 that gives about -2.8413.
    EXPECT_LT(length, 0);
    EXPECT_EQ(FormatResult(length), FormatResult(2.0L * 14630000 * 2 / (200.0L * 200 * 10 * 1728) - 2 * 1.463L));
    EXPECT_EQ(FormatResult(FractionToDecimal(2, 3)), "0.6667");
    EXPECT_EQ(FormatResult(FractionToDecimal(7, 1)), "7");
    EXPECT_EQ(FormatResult(FractionToDecimal(1, 0)), "");
}

} // namespace
} // namespace torvane
