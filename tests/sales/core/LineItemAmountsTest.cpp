// The line-item grid's arithmetic: percentage rows and their base, amounts
// typed and derived, rate texts and the cents handed to the kit.
#include <gtest/gtest.h>

#include "sales/core/LineItemAmounts.h"

namespace torvane {
namespace {

// The amount comes from AmountFromRate, so quantity, rate and amount agree from the start:
// MoneyLine(2, 30) carries 60, which a percentage row below it can take as its base.
TLineAmounts MoneyLine(double quantity, double rate) {
    TLineAmounts line;
    line.Quantity = quantity;
    line.Rate = Currency::FromDouble(rate);
    line.Amount = AmountFromRate(quantity, line.Rate);
    return line;
}

// Goes through StoreRate, as a typed rate does, and sets no amount: a percentage row has none of
// its own until RecalcPercentRows works it out.
TLineAmounts PercentLine(double percent) {
    TLineAmounts line;
    StoreRate(line, {true, percent});
    return line;
}

TEST(LineItemAmountsTest, PercentageRowsTakeTheNearestMoneyRowAbove) {
    // Rows 2 and 3 both count from row 1: 10% of 200 is 20 and 5% is 10, not 5% of the 20 just
    // above. Row 5 counts from row 4, 2 x 30 = 60, and gets 6.
    std::vector<TLineAmounts> lines = {PercentLine(50), MoneyLine(1, 200), PercentLine(10),
                                       PercentLine(5),  MoneyLine(2, 30),  PercentLine(10)};
    RecalcPercentRows(lines);
    EXPECT_EQ(lines[0].Amount, Currency()) << "a percentage row at the top has no base";
    EXPECT_EQ(lines[2].Amount, Currency::FromDouble(20));
    EXPECT_EQ(lines[3].Amount, Currency::FromDouble(10)) << "percentage rows are skipped upwards";
    EXPECT_EQ(lines[5].Amount, Currency::FromDouble(6));
    // The base is given as a row index, with -1 when no money row stands above.
    EXPECT_EQ(PercentBaseRow(lines, 3), 1);
    EXPECT_EQ(PercentBaseRow(lines, 0), -1);
    EXPECT_EQ(DisplayRateText(lines[2]), "10.0%");
}

TEST(LineItemAmountsTest, ChangingAMoneyLineRecomputesThePercentageRowsBelow) {
    std::vector<TLineAmounts> lines = {MoneyLine(1, 200), PercentLine(10), PercentLine(10)};
    RecalcPercentRows(lines);
    // Setting the quantity changes nothing else, so the money line's amount has to be renewed
    // before the percentage rows are. 3 x 200 = 600, and each 10% row then shows 60.
    lines[0].Quantity = 3;
    lines[0].Amount = AmountFromRate(lines[0].Quantity, lines[0].Rate);
    RecalcPercentRows(lines);
    EXPECT_EQ(lines[1].Amount, Currency::FromDouble(60));
    EXPECT_EQ(lines[2].Amount, Currency::FromDouble(60));
}

TEST(LineItemAmountsTest, TypedRatesAndAmounts) {
    TLineAmounts line = MoneyLine(2, 40);
    StoreRate(line, *ParseRateText("5%"));
    EXPECT_TRUE(line.IsPercent);
    // Storing a percentage clears the money rate, so the 40 from before cannot linger beside the
    // 5%.
    EXPECT_EQ(line.Rate, Currency());
    EXPECT_EQ(DisplayRateText(line), "5.0%");

    struct {
        double quantity;
        double amount;
        // 150 over 3 gives a rate of 50. A quantity of zero or below is not divided by: the whole
        // amount becomes the rate.
        double rate;
    } const cases[] = {{3, 150, 50}, {0, 150, 150}, {-1, 150, 150}};
    for (const auto& c : cases) {
        // Starts as a percentage row so that the checks below show the typed amount clearing both
        // the flag and the percentage.
        TLineAmounts typed = PercentLine(5);
        typed.Quantity = c.quantity;
        ApplyEnteredAmount(typed, Currency::FromDouble(c.amount));
        EXPECT_EQ(typed.Rate, Currency::FromDouble(c.rate)) << "quantity " << c.quantity;
        EXPECT_FALSE(typed.IsPercent) << "an amount makes a money line";
        EXPECT_EQ(typed.RatePercent, 0);
    }
}

TEST(LineItemAmountsTest, RateTextsAreReadAndFormatted) {
    struct {
        const char* typed;
        const char* shown; // nullptr: refused
    } const cases[] = {
        {"", "0.00"},       {"  ", "0.00"},        {"12.5", "12.50"},   {"19.999", "20.00"}, {"10%", "10.0%"},
        {"12.5%", "12.5%"}, {"33.333%", "33.33%"}, {"0.125%", "0.13%"}, {" 7 % ", "7.0%"},   {"-2.5%", "-2.5%"},
        {"abc", nullptr},   {"12abc", nullptr},    {"%", nullptr},      {"1e400", nullptr},  {"5%%", nullptr},
    };
    // Blank text reads as zero, while a bare percent sign, trailing letters and a number too large
    // for a double are refused. Percentages show one decimal, or two when needed: 33.333% becomes
    // 33.33%, and the exact half 0.125% goes up to 0.13%.
    for (const auto& c : cases) {
        const auto entry = ParseRateText(c.typed);
        if (!c.shown) {
            EXPECT_FALSE(entry) << '"' << c.typed << '"';
            continue;
        }
        ASSERT_TRUE(entry) << '"' << c.typed << '"';
        EXPECT_EQ(FormatRateText(*entry), c.shown) << '"' << c.typed << '"';
    }
}

TEST(LineItemAmountsTest, KitCentsRoundHalvesToEven) {
    // A raw unit is a ten-thousandth of a dollar, so 100 of them make a cent. 1250 is 12.5 cents
    // and goes to the even 12, 1350 is 13.5 and goes to 14, but 1251 is past the half and goes to
    // 13.
    struct {
        int64_t tenThousandths;
        int64_t cents;
    } const cases[] = {{333333, 3333}, {1250, 12},       {1350, 14}, {1251, 13},      {-1250, -12},
                       {-1350, -14},   {-333399, -3334}, {0, 0},     {2000000, 20000}};
    for (const auto& c : cases)
        EXPECT_EQ(ToKitCents(Currency::FromRaw(c.tenThousandths)), c.cents) << c.tenThousandths;
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

} // namespace
} // namespace torvane
