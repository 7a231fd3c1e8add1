// The result format and the positive-input test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "solvers/core/SolverFormat.h"
#include "solvers/core/SolverInput.h"

namespace torvane {
namespace {

TEST(ResultFormat, GroupsRoundsAndDropsTrailingZeros) {
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {0.5L, "0.5"},
        {41.666666666666667L, "41.6667"},
        {6.66666666L, "6.6667"},
        {14.142135623730951L, "14.1421"},
        {1.2L, "1.2"},
        {0.288L, "0.288"},
        {999.99996L, "1,000"},          // rounding carries into a new group
        {9999999.99996L, "10,000,000"}, // and through every digit
        {1234.5L, "1,234.5"},
        {1234567.891L, "1,234,567.891"},
        {1234567890123.0L, "1,234,567,890,123"}, // grouping goes on past the pattern's digits
        {100, "100"},
        {1000, "1,000"},
        {0.000049L, "0"},
        {0.000051L, "0.0001"},
        {0.03125L, "0.0313"}, // an exact tie rounds away from zero
        {2.00004999L, "2"},   // a bare separator is dropped
        {0.10000001L, "0.1"},
        {-3, "-3"},
        {-1234.567851L, "-1,234.5679"},
        {-0.03125L, "-0.0313"},
        {2.5L, "2.5"},
        {-0.00004L, "0"}, // nothing left to be negative
        {-0.0L, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatResult(c.value), c.text) << static_cast<double>(c.value);
}

// The group separator comes first, the decimal separator second. Both are strings, as the narrow
// space U+202F takes several bytes in UTF-8.
TEST(ResultFormat, UsesTheLocaleSeparators) {
    const TNumberSeparators german{".", ","};
    EXPECT_EQ(FormatResult(1234567.891L, german), "1.234.567,891");
    const TNumberSeparators french{"\u202f", ","};
    EXPECT_EQ(FormatResult(-12345.5L, french), "-12\u202f345,5");
}

// The solver tests rely on this: a formula may divide by zero or take the root of a negative
// number, and its output simply stays empty.
TEST(ResultFormat, AValueWithoutAFiniteResultShowsNothing) {
    EXPECT_EQ(FormatResult(std::numeric_limits<long double>::infinity()), "");
    EXPECT_EQ(FormatResult(-std::numeric_limits<long double>::infinity()), "");
    EXPECT_EQ(FormatResult(std::numeric_limits<long double>::quiet_NaN()), "");
    EXPECT_EQ(FormatResult(1.0 / std::sqrt(0.0)), "");
}

TEST(SolverInput, ReadsNumbersAndRejectsEverythingElse) {
    const struct {
        const char* text;
        const char* separator;
        // Empty where the text must be rejected; an empty optional equals only another empty one,
        // so a parsed 0 would not pass for it. Grouped text such as "1,000" is refused, so a shown
        // result can't always be read back, and "1e999" is refused rather than read as infinity.
        std::optional<double> value;
    } cases[] = {
        {"12", ".", 12},    {" 0.5 ", ".", 0.5}, {".5", ".", 0.5},       {"5.", ".", 5},      {"+3", ".", 3},
        {"-3", ".", -3},    {"1e3", ".", 1000},  {"2.5E-2", ".", 0.025}, {"0,25", ",", 0.25}, {"0.25", ",", {}},
        {"abc", ".", {}},   {"", ".", {}},       {".", ".", {}},         {"-", ".", {}},      {"1e", ".", {}},
        {"1,000", ".", {}}, {"1 2", ".", {}},    {"inf", ".", {}},       {"nan", ".", {}},    {"0x10", ".", {}},
        {"1e999", ".", {}}, {"12abc", ".", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSolverNumber(c.text, c.separator), c.value) << c.text;
}

// Being a number above zero as a double is not enough: 1e-50 is below the smallest
// single-precision value, about 1.4e-45, and becomes 0.
TEST(SolverInput, OnlyAPositiveNumberPassesTheKeyReleaseTest) {
    const struct {
        const char* text;
        bool positive;
    } cases[] = {
        {"0.5", true},   {"12", true},   {" 8 ", true}, {"1e30", true}, {"0", false},     {"0.0", false},
        {"-3", false},   {"abc", false}, {"", false},   {"   ", false}, {"1e-50", false}, // zero in single precision
        {"-0.5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPositiveInput(c.text), c.positive) << c.text;
    // The calls above leave the separator at its default, the point; with a comma given, the point
    // no longer counts.
    EXPECT_TRUE(IsPositiveInput("0,5", ","));
    EXPECT_FALSE(IsPositiveInput("0.5", ","));
}

// Kept text needs full precision and no grouping. The result format would not do: it turns 1.0 /
// 3.0 into "0.3333" and 1e-7 into "0".
TEST(SolverInput, KeptTextReadsBackToTheSameNumber) {
    for (double value : {8.0, 0.1, 1.0 / 3.0, 1e-7, 123456789.125})
        EXPECT_EQ(ParseSolverNumber(NumberToKeptText(value)), value);
}

} // namespace
} // namespace torvane
