// The electrical calculators' numbers at their defaults and at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "solvers/core/ElectricalSolvers.h"
#include "solvers/core/SolverFormat.h"
#include "solvers/core/SolverTree.h"

namespace torvane {
namespace {

struct TOutputCase {
    const char* name;
    long double computed; // by the solver's code
    long double expected; // the formula, written out here
    const char* shown;    // what the frame shows
};

void ExpectOutputs(const std::vector<TOutputCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(FormatResult(c.computed), FormatResult(c.expected)) << c.name;
        EXPECT_EQ(FormatResult(c.computed), c.shown) << c.name;
    }
}

TEST(OhmsLaw, EveryOutputAtTheDefaults) {
    ExpectOutputs({
        // Current: 500 W and 12 V; 500 W and 5 ohms; 12 V and 10 ohms.
        {"Current1", CurrentFromPowerVoltage(500, 12), 500.0 / 12.0, "41.6667"},
        {"Current2", CurrentFromPowerResistance(500, 5), std::sqrt(500.0 / 5.0), "10"},
        {"Current3", CurrentFromVoltageResistance(12, 10), 12.0 / 10.0, "1.2"},
        // Power: 5 A and 10 ohms; 12 V and 10 A; 12 V and 10 ohms.
        {"Power1", PowerFromCurrentResistance(5, 10), 5.0 * 5.0 * 10.0, "250"},
        {"Power2", PowerFromVoltageCurrent(12, 10), 12.0 * 10.0, "120"},
        {"Power3", PowerFromVoltageResistance(12, 10), 12.0 * 12.0 / 10.0, "14.4"},
        // Resistance: 100 W and 10 A; 12 V and 10 A; 12 V and 500 W.
        {"Resistance1", ResistanceFromPowerCurrent(100, 10), 100.0 / (10.0 * 10.0), "1"},
        {"Resistance2", ResistanceFromVoltageCurrent(12, 10), 12.0 / 10.0, "1.2"},
        {"Resistance3", ResistanceFromVoltagePower(12, 500), 12.0 * 12.0 / 500.0, "0.288"},
        // Voltage: 10 A and 2 ohms; 100 W and 15 A; 100 W and 2 ohms.
        {"Voltage1", VoltageFromCurrentResistance(10, 2), 10.0 * 2.0, "20"},
        {"Voltage2", VoltageFromPowerCurrent(100, 15), 100.0 / 15.0, "6.6667"},
        {"Voltage3", VoltageFromPowerResistance(100, 2), std::sqrt(100.0 * 2.0), "14.1421"},
    });
}

TEST(OhmsLaw, AFormulaWithoutAFiniteValueShowsNothing) {
    // A zero typed into an input, or a negative one under a root.
    EXPECT_EQ(FormatResult(CurrentFromPowerVoltage(500, 0)), "");
    EXPECT_EQ(FormatResult(ResistanceFromPowerCurrent(100, 0)), "");
    EXPECT_EQ(FormatResult(CurrentFromPowerResistance(-3, 5)), "");
    EXPECT_EQ(FormatResult(VoltageFromPowerResistance(100, -2)), "");
    // A negative input without a root is shown with its sign.
    EXPECT_EQ(FormatResult(VoltageFromCurrentResistance(-3, 2)), "-6");
}

TEST(Circuits, TotalsOfTheDefaultUnitsAndOfMixedUnits) {
    const std::vector<double> four(4, kDefaultUnitValue);
    const std::vector<double> mixed = {4, 8, 16, 2.5, 0.01};
    long double inverse = 0;
    for (double value : mixed)
        inverse += 1.0L / value;
    ExpectOutputs({
        {"Parallel", ParallelResistance(four), 1.0L / (4.0L / 8.0L), "2"},
        {"Series", SeriesResistance(four), 8.0L * 4, "32"},
        {"Parallel mixed", ParallelResistance(mixed), 1.0L / inverse, "0.0099"},
        {"Series mixed", SeriesResistance(mixed), 4 + 8 + 16 + 2.5L + 0.01L, "30.51"},
    });
    // A unit of 0 ohms shorts the circuit.
    EXPECT_EQ(FormatResult(ParallelResistance({8, 0})), "0");
}

TEST(Circuits, UnitRowsRunTwoToARowAndSizeTheirPanel) {
    const std::vector<std::pair<int, int>> places = {{8, 8}, {256, 8}, {8, 64}, {256, 64}, {8, 120}};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(UnitRowPlace(k).Left, places[k - 1].first) << k;
        EXPECT_EQ(UnitRowPlace(k).Top, places[k - 1].second) << k;
    }
    EXPECT_EQ(UnitRowPlace(20).Left, 256);
    EXPECT_EQ(UnitRowPlace(20).Top, 56 * 9 + 8);
    EXPECT_EQ(UnitPanelHeight(5), 184);
    EXPECT_EQ(UnitPanelHeight(2), 72);
    EXPECT_EQ(UnitPanelHeight(4), 128);
    EXPECT_EQ(UnitPanelHeight(20), 576);
}

TEST(Circuits, KeptValuesOnlyGrowAndFallBackToTheDefault) {
    TKeptUnitValues kept;
    EXPECT_EQ(kept.ValueAt(0), 8);
    kept.Keep(0, "4");
    kept.Keep(1, "");  // an input left empty
    kept.Keep(2, "x"); // or holding no number
    kept.Keep(3, "2.25");
    kept.Keep(0, "6"); // replaced in place
    EXPECT_EQ(kept.Count(), 4u);
    EXPECT_EQ(kept.ValueAt(0), 6);
    EXPECT_EQ(kept.ValueAt(1), 8);
    EXPECT_EQ(kept.ValueAt(2), 8);
    EXPECT_EQ(kept.ValueAt(3), 2.25);
    EXPECT_EQ(kept.ValueAt(4), 8);
}

TEST(ResistorColorCode, BandsGiveValueToleranceAndUnit) {
    const struct {
        int bands[4];
        const char* shown;
        int tolerance;
        const char* units;
    } cases[] = {
        {{0, 0, 0, 0}, "0", 5, "Ohms"},     // a new frame: Black, Black, Black, Gold
        {{1, 0, 5, 1}, "1", 10, "Mohms"},   // Brown, Black, Green, Silver
        {{1, 0, 10, 2}, "1", 20, "Ohms"},   // Brown, Black, Gold, None
        {{4, 7, 2, 0}, "4.7", 5, "Kohms"},  // Yellow, Violet, Red, Gold
        {{2, 2, 11, 0}, "0.22", 5, "Ohms"}, // Silver divides by 100
        {{9, 9, 9, 2}, "99,000", 20, "Mohms"}, {{1, 0, 2, 1}, "1", 10, "Kohms"}, // exactly 1000
        {{9, 9, 1, 0}, "990", 5, "Ohms"},
    };
    for (const auto& c : cases) {
        const TResistorReading reading = ReadResistorBands(c.bands[0], c.bands[1], c.bands[2], c.bands[3]);
        const long double ohms = (10.0L * c.bands[0] + c.bands[1]) *
                                 (c.bands[2] <= 9 ? std::pow(10.0L, c.bands[2]) : std::pow(10.0L, -(c.bands[2] - 9)));
        EXPECT_NEAR(static_cast<double>(reading.Ohms), static_cast<double>(ohms), 1e-9 * static_cast<double>(ohms));
        EXPECT_EQ(FormatResult(reading.Scaled), c.shown) << c.bands[0] << c.bands[1] << c.bands[2];
        EXPECT_EQ(reading.Tolerance, c.tolerance);
        EXPECT_EQ(reading.Units, c.units);
    }
}

TEST(SolverTreeTable, EveryNodeOnceWithItsParentBeforeItAndChildrenInOrder) {
    const auto& rows = SolverTree();
    ASSERT_EQ(rows.size(), 29u);
    std::vector<bool> seen(30, false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TSolverTreeRow& row = rows[i];
        ASSERT_GE(row.Id, 1);
        ASSERT_LE(row.Id, 29);
        EXPECT_FALSE(seen[row.Id]) << row.Id;
        seen[row.Id] = true;
        if (row.ParentId != 0) {
            EXPECT_TRUE(seen[row.ParentId]) << row.Caption;
        }
    }
    for (const TSolverTreeRow& row : rows) {
        const auto children = SolverTreeChildren(row.Id);
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->Order, static_cast<int>(i)) << children[i]->Caption;
    }
    std::vector<std::string> roots;
    for (const TSolverTreeRow* root : SolverTreeChildren(0))
        roots.push_back(root->Caption);
    EXPECT_EQ(roots, (std::vector<std::string>{"Electricity", "Measurements"}));
    std::vector<std::string> electricity;
    for (const TSolverTreeRow* child : SolverTreeChildren(1))
        electricity.push_back(child->Caption);
    EXPECT_EQ(electricity, (std::vector<std::string>{"Circuits", "Ohm's Law", "Passive Crossovers",
                                                     "Two Way Crossovers", "Resistor Color Codes"}));
    EXPECT_STREQ(FindSolverTreeRow(7)->Caption, "Resistance");
    EXPECT_EQ(FindSolverTreeRow(30), nullptr);
}

} // namespace
} // namespace torvane
