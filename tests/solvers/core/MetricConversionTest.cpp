// The metric calculator's four sections: defaults, every pair of units
// against the direct conversion, and the default branches.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "solvers/core/MetricConversion.h"
#include "solvers/core/SolverFormat.h"

namespace torvane {
namespace {

// The unit sizes, written out here by name.
const std::map<std::string, double>& Sizes() {
    // Lengths are in meters and volumes in cubic meters. One map can hold both because no name
    // occurs twice and a section never mixes the two kinds. The tests look names up with at(),
    // which throws on an unknown name, so a renamed unit fails instead of counting as 0.
    static const std::map<std::string, double> sizes = {
        {"Inches", 0.0254},
        {"Feet", 0.3048},
        {"Yards", 0.9144},
        {"Millimeters", 0.001},
        {"Centimeters", 0.01},
        {"Decimeters", 0.1},
        {"Meters", 1},
        {"Cubic Inches", 0.0254 * 0.0254 * 0.0254},
        {"Cubic Feet", 0.3048 * 0.3048 * 0.3048},
        {"Cubic Yards", 0.9144 * 0.9144 * 0.9144},
        {"Fluid Ounces", 231 * 0.0254 * 0.0254 * 0.0254 / 128}, // a US gallon is 231 cubic inches
        {"Pints", 231 * 0.0254 * 0.0254 * 0.0254 / 8},
        {"Quarts", 231 * 0.0254 * 0.0254 * 0.0254 / 4},
        {"Gallons", 231 * 0.0254 * 0.0254 * 0.0254},
        {"Cubic Millimeters", 1e-9},
        {"Cubic Centimeters", 1e-6},
        {"Cubic Decimeters", 1e-3},
        {"Cubic Meters", 1},
        {"Milliliters", 1e-6},
        {"Liters", 1e-3},
        {"Hectoliters", 0.1},
    };
    return sizes;
}

// The loops below run over this list, so a new section is tested only once it is added here and to
// listSizes.
const TMetricSection kSections[] = {TMetricSection::LengthEnglishToMetric, TMetricSection::LengthMetricToEnglish,
                                    TMetricSection::VolumeEnglishToMetric, TMetricSection::VolumeMetricToEnglish};

TEST(MetricConversion, TheDefaultsOfTheFourSections) {
    EXPECT_EQ(FormatResult(ConvertMetricSection(TMetricSection::LengthEnglishToMetric, 6, 0, 1)), "15.24");
    EXPECT_EQ(FormatResult(ConvertMetricSection(TMetricSection::LengthMetricToEnglish, 30, 1, 0)), "11.811");
    EXPECT_EQ(FormatResult(ConvertMetricSection(TMetricSection::VolumeEnglishToMetric, 2, 1, 5)), "56.6337");
    EXPECT_EQ(FormatResult(ConvertMetricSection(TMetricSection::VolumeMetricToEnglish, 50, 5, 1)), "1.7657");
}

TEST(MetricConversion, EveryPairOfUnitsAgreesWithTheDirectConversion) {
    const std::map<TMetricSection, std::pair<std::size_t, std::size_t>> listSizes = {
        {TMetricSection::LengthEnglishToMetric, {3, 4}},
        {TMetricSection::LengthMetricToEnglish, {4, 3}},
        {TMetricSection::VolumeEnglishToMetric, {7, 7}},
        {TMetricSection::VolumeMetricToEnglish, {7, 7}},
    };
    for (TMetricSection section : kSections) {
        const auto& from = MetricFromUnits(section);
        const auto& to = MetricToUnits(section);
        // A wrong list length ends the test here, since the loops would otherwise quietly cover
        // fewer or other pairs.
        ASSERT_EQ(from.size(), listSizes.at(section).first);
        ASSERT_EQ(to.size(), listSizes.at(section).second);
        for (std::size_t i = 0; i < from.size(); ++i) {
            for (std::size_t j = 0; j < to.size(); ++j) {
                for (double amount : {1.0, 6.0, 0.01, 12345.678}) {
                    // For 6 inches in centimeters this is 6 × 0.0254 / 0.01 = 15.24.
                    const double direct = amount * Sizes().at(from[i].Name) / Sizes().at(to[j].Name);
                    const double converted =
                        ConvertMetricSection(section, amount, static_cast<int>(i), static_cast<int>(j));
                    // The tolerance is relative because results run from tiny fractions of a cubic
                    // yard to billions of cubic millimeters. Exact equality would fail on the last
                    // bits, as the two routes round differently.
                    EXPECT_NEAR(converted, direct, 1e-12 * std::fabs(direct))
                        << amount << " " << from[i].Name << " in " << to[j].Name;
                }
            }
        }
    }
}

// A bad index must not read past a list or fail; it acts as index 0 on its own side and leaves the
// other side's choice alone. Exact equality is right here because both calls must do the same
// arithmetic.
TEST(MetricConversion, AnIndexOutsideAListTakesTheDefaultBranch) {
    for (TMetricSection section : kSections) {
        const int fromCount = static_cast<int>(MetricFromUnits(section).size());
        const int toCount = static_cast<int>(MetricToUnits(section).size());
        for (int outside : {-1, 99}) {
            // From: the amount already is in the pivot unit (index 0).
            EXPECT_EQ(ConvertMetricSection(section, 7, outside, 1), ConvertMetricSection(section, 7, 0, 1));
            // To: the first unit of the to-list.
            EXPECT_EQ(ConvertMetricSection(section, 7, 1, outside), ConvertMetricSection(section, 7, 1, 0));
        }
        // The list's size is the first index past its end, where an off-by-one bound would show;
        // here both sides fall back at once.
        EXPECT_EQ(ConvertMetricSection(section, 7, fromCount, toCount), ConvertMetricSection(section, 7, 0, 0));
    }
}

// Callers choose units by position. The test of all pairs looks sizes up by name and would still
// pass if a list were reordered, so some positions are pinned here.
TEST(MetricConversion, TheUnitListsNameTheirUnits) {
    EXPECT_STREQ(MetricFromUnits(TMetricSection::VolumeEnglishToMetric)[3].Name, "Fluid Ounces");
    EXPECT_STREQ(MetricToUnits(TMetricSection::VolumeEnglishToMetric)[6].Name, "Hectoliters");
    EXPECT_STREQ(MetricToUnits(TMetricSection::LengthEnglishToMetric)[1].Name, "Centimeters");
    // The comparison is exact: the converter has to arrive at the same double as this single
    // division, about 231. Another order of multiplying and dividing could differ in the last bit.
    EXPECT_EQ(TUnitConverter::Convert(1, TMeasureUnit::Gallon, TMeasureUnit::CubicInch), 3.785411784e-3 / 1.6387064e-5);
}

} // namespace
} // namespace torvane
