// The two-way crossovers of the first to fourth order at the defaults
// (tweeter 8 ohms, 60 Hz, woofer 8 ohms) and with unequal drivers.
#include <gtest/gtest.h>

#include <string>

#include "solvers/core/CrossoverSolvers.h"
#include "solvers/core/SolverFormat.h"

namespace torvane {
namespace {

// The textbook forms, written out here.
long double Capacitor(long double a, long double r, long double f) { return a / (r * f) * 1000000; }
// The factor 1000 gives millihenries, as 1000000 above gives microfarads. With b 0.3183, 8 ohms
// and 60 Hz: 0.3183 * 8 / 60 * 1000 = 42.44.
long double Inductor(long double b, long double r, long double f) { return b * r / f * 1000; }

// Compares the formatted texts, so differences too small to be shown do not count.
void ExpectShown(long double computed, long double expected, const std::string& name) {
    EXPECT_EQ(FormatResult(computed), FormatResult(expected)) << name;
}

TEST(Crossovers, FirstAndThirdOrderAtTheDefaults) {
    const TFirstOrderParts first = SolveFirstOrderCrossover(8, 60, 8);
    // 0.159 / (8 * 60) * 1000000 = 331.25.
    EXPECT_EQ(FormatResult(first.C1), "331.25");
    EXPECT_EQ(FormatResult(first.L1), "21.2314");
    // The divisor uses 6.28 and not a more exact 2 pi, which would give 21.2207 instead of
    // 21.2314.
    ExpectShown(first.L1, 8.0L / (60 * 6.28L) * 1000, "first L1");

    const TThirdOrderParts third = SolveThirdOrderCrossover(8, 60, 8);
    // For example 0.1061 / 480 * 1000000 = 221.0417, and 0.1194 * 8 / 60 * 1000 = 15.92, shown
    // without trailing zeros.
    const char* shownC[] = {"221.0417", "663.125", "442.0833"};
    const char* shownL[] = {"15.92", "31.8267", "10.6133"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FormatResult(third.C[i]), shownC[i]) << i;
        EXPECT_EQ(FormatResult(third.L[i]), shownL[i]) << i;
    }
}

TEST(Crossovers, EachPartTakesItsDriversImpedance) {
    // Tweeter 4 ohms, woofer 6 ohms, 2500 Hz.
    const long double rt = 4, rw = 6, f = 2500;
    const TFirstOrderParts first = SolveFirstOrderCrossover(rt, f, rw);
    ExpectShown(first.C1, Capacitor(0.159L, rt, f), "first C1");
    ExpectShown(first.L1, rw / (f * 6.28L) * 1000, "first L1");

    const TThirdOrderParts third = SolveThirdOrderCrossover(rt, f, rw);
    ExpectShown(third.C[0], Capacitor(0.1061L, rt, f), "third C1");
    ExpectShown(third.C[1], Capacitor(0.3183L, rt, f), "third C2");
    // From here the split shows: C1, C2 and L1 take the tweeter, C3, L2 and L3 the woofer. C3 is
    // 0.2122 / (6 * 2500) * 1000000 = 14.1467; with the tweeter's 4 ohms it would be 21.22.
    ExpectShown(third.C[2], Capacitor(0.2122L, rw, f), "third C3");
    ExpectShown(third.L[0], Inductor(0.1194L, rt, f), "third L1");
    ExpectShown(third.L[1], Inductor(0.2387L, rw, f), "third L2");
    ExpectShown(third.L[2], Inductor(0.0796L, rw, f), "third L3");

    // One capacitor factor a and one inductor factor b per alignment, each used for both drivers.
    // The rows must stand in the order of SecondOrderAlignments(), as they are matched by index.
    const struct {
        const char* caption;
        long double a, b;
    } second[] = {{"Linkwitz-Riley", 0.0796L, 0.3183L},
                  {"Bessel", 0.0912L, 0.2756L},
                  {"Butterworth", 0.1125L, 0.2251L},
                  {"Chebychev", 0.1592L, 0.1592L}};
    for (std::size_t s = 0; s < 4; ++s) {
        const TSecondOrderAlignment& alignment = SecondOrderAlignments()[s];
        EXPECT_STREQ(alignment.Caption, second[s].caption);
        const TSecondOrderParts parts = SolveSecondOrderCrossover(alignment, rt, f, rw);
        ExpectShown(parts.C[0], Capacitor(second[s].a, rt, f), std::string(second[s].caption) + " C1");
        ExpectShown(parts.C[1], Capacitor(second[s].a, rw, f), std::string(second[s].caption) + " C2");
        ExpectShown(parts.L[0], Inductor(second[s].b, rt, f), std::string(second[s].caption) + " L1");
        ExpectShown(parts.L[1], Inductor(second[s].b, rw, f), std::string(second[s].caption) + " L2");
    }
}

TEST(Crossovers, SecondOrderLinkwitzRileyAtTheDefaults) {
    const TSecondOrderParts parts = SolveSecondOrderCrossover(SecondOrderAlignments()[0], 8, 60, 8);
    EXPECT_EQ(FormatResult(parts.L[0]), "42.44");
    // 0.0796 / 480 * 1000000 = 165.8333.
    EXPECT_EQ(FormatResult(parts.C[0]), "165.8333");
}

TEST(Crossovers, FourthOrderKeepsItsTwoGaussianSetsApart) {
    // One row per alignment, in the order of FourthOrderAlignments(); the columns are the four
    // parts, two for the tweeter and then two for the woofer.
    const long double c[6][4] = {{0.0844L, 0.1688L, 0.2533L, 0.0563L}, {0.0702L, 0.0719L, 0.2336L, 0.0504L},
                                 {0.1040L, 0.1470L, 0.2509L, 0.0609L}, {0.1104L, 0.1246L, 0.2365L, 0.0910L},
                                 {0.0767L, 0.1491L, 0.2235L, 0.0768L}, {0.0741L, 0.1524L, 0.2255L, 0.0632L}};
    const long double l[6][4] = {{0.1000L, 0.4501L, 0.3000L, 0.1500L}, {0.0862L, 0.4983L, 0.3583L, 0.1463L},
                                 {0.1009L, 0.4159L, 0.2437L, 0.1723L}, {0.1073L, 0.2783L, 0.2294L, 0.2034L},
                                 {0.1116L, 0.3251L, 0.3253L, 0.1674L}, {0.1079L, 0.3853L, 0.3285L, 0.1578L}};
    // The caption Gaussian occurs twice, so only the position tells the two sets apart.
    const char* captions[] = {"Linkwitz-Riley", "Bessel", "Butterworth", "Legendre", "Gaussian", "Gaussian"};
    // Equal drivers first, then unequal ones, which expose a part that uses the wrong impedance.
    for (const auto& [rt, f, rw] : {std::tuple{8.0L, 60.0L, 8.0L}, std::tuple{4.0L, 3150.0L, 6.0L}}) {
        for (std::size_t s = 0; s < 6; ++s) {
            const TFourthOrderAlignment& alignment = FourthOrderAlignments()[s];
            EXPECT_STREQ(alignment.Caption, captions[s]);
            const TFourthOrderParts parts = SolveFourthOrderCrossover(alignment, rt, f, rw);
            for (std::size_t i = 0; i < 4; ++i) {
                const long double r = i < 2 ? rt : rw;
                // The first number is the alignment and the last the part: "C5 woofer 3" is the
                // third capacitor of the fifth alignment.
                const std::string name =
                    std::to_string(s + 1) + (i < 2 ? " tweeter " : " woofer ") + std::to_string(i + 1);
                ExpectShown(parts.C[i], Capacitor(c[s][i], r, f), "C" + name);
                ExpectShown(parts.L[i], Inductor(l[s][i], r, f), "L" + name);
            }
        }
    }
    // The two Gaussian sections differ.
    const TFourthOrderParts fifth = SolveFourthOrderCrossover(FourthOrderAlignments()[4], 8, 60, 8);
    const TFourthOrderParts sixth = SolveFourthOrderCrossover(FourthOrderAlignments()[5], 8, 60, 8);
    // 0.0767 against 0.0741 at 8 ohms and 60 Hz gives 159.7917 and 154.375, so a lookup by caption
    // that returned one set for both would fail here.
    EXPECT_NE(FormatResult(fifth.C[0]), FormatResult(sixth.C[0]));
    EXPECT_EQ(FormatResult(sixth.L[1]), FormatResult(0.3853L * 8 / 60 * 1000));
}

TEST(Crossovers, AZeroFrequencyHasNoParts) {
    // The frequency is a divisor in every part. At zero the solvers still return, and the result
    // is shown as empty text, for a capacitor as for an inductor.
    EXPECT_EQ(FormatResult(SolveFirstOrderCrossover(8, 0, 8).C1), "");
    EXPECT_EQ(FormatResult(SolveThirdOrderCrossover(8, 0, 8).L[2]), "");
}

} // namespace
} // namespace torvane
