// A document's lines as plain values and the kit's lines they map to: each
// kind's fields, the quantity's text, whole cents and percentages, the
// version price levels need, and lines written whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sales/core/TransactionLines.h"
#include "sales/core/ibqEstimate.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqSalesOrder.h"
#include "tests/sales/core/Dollars.h"

namespace torvane {
namespace {

using test::Dollars;

// Sample line shared by the tests below. It fills the price level and the markups together, though
// no kind tested here carries both, so a mapping that ignores its TLineFields shows up at once.
// RatePercent stays unset, and a later test relies on that.
TTransactionLine FullLine() {
    TTransactionLine line;
    line.ItemId = "I1";
    line.GroupId = "G1";
    line.GroupName = "Head unit";
    // The ampersand and angle brackets must come through the mapping as they are: these fields
    // hold plain text, and escaping at this stage would change what is read back.
    line.Description = "Stereo & <wiring>";
    line.Quantity = 2.5;
    line.Rate = Dollars(19.99);
    // 2.5 times 19.99 is 49.975, given here already rounded to whole cents. Whole cents matter
    // because the round trip compares amounts exactly.
    line.Amount = Dollars(49.98);
    line.PriceLevelId = "P1";
    line.PriceLevelName = "Fleet";
    line.ClassId = "K1";
    line.ClassName = "Audio";
    line.TaxCodeId = "Tax";
    line.MarkupRate = 7;
    line.MarkupRatePercent = 15;
    return line;
}

// Initialised by position: price levels first, markups second. Swapping the members of TLineFields
// would silently swap the meaning of both constants.
constexpr TLineFields kPriceLevels{true, false};
constexpr TLineFields kMarkups{false, true};

TEST(TransactionLinesTest, EachKindCarriesItsOwnFields) {
    EXPECT_TRUE(LineFieldsOf(TTransactionKind::WorkOrder).PriceLevels);
    EXPECT_TRUE(LineFieldsOf(TTransactionKind::Invoice).PriceLevels);
    EXPECT_FALSE(LineFieldsOf(TTransactionKind::Estimate).PriceLevels);
    EXPECT_FALSE(LineFieldsOf(TTransactionKind::WorkOrder).Markups);
    EXPECT_FALSE(LineFieldsOf(TTransactionKind::Invoice).Markups);
    EXPECT_TRUE(LineFieldsOf(TTransactionKind::Estimate).Markups);
}

TEST(TransactionLinesTest, AFullLineGoesToTheKitAndBackUnchanged) {
    // Both field sets run over the same full line, so each pass checks the fields that are carried
    // as well as those that must be dropped.
    for (const TLineFields fields : {kPriceLevels, kMarkups}) {
        const TTransactionLine line = FullLine();
        const TibqTxnLine kit = KitLineOf(line, fields);
        EXPECT_EQ(kit.ItemId, "I1");
        EXPECT_EQ(kit.ItemDescription, "Stereo & <wiring>");
        // The kit holds a quantity as text with two decimals, while money goes over as whole
        // cents: 19.99 becomes 1999 and 49.98 becomes 4998.
        EXPECT_EQ(kit.Quantity, "2.50");
        EXPECT_EQ(kit.ItemRate, 1999);
        EXPECT_EQ(kit.ItemAmount, 4998);
        EXPECT_EQ(kit.ItemClassName, "Audio");
        EXPECT_EQ(kit.ItemTaxCodeId, "Tax");
        // A field outside the set is left at its empty value rather than refused: with kMarkups
        // the "P1" of the line vanishes, and with kPriceLevels the markup of 7 becomes 0.
        EXPECT_EQ(kit.ItemPriceLevelId, fields.PriceLevels ? "P1" : "");
        EXPECT_EQ(kit.ItemMarkupRate, fields.Markups ? 7 : 0);

        // The way back is compared with the original line, not with literals. Exact equality holds
        // only because the sample has whole cents, whole percentages and a quantity that two
        // decimals can express.
        const TTransactionLine back = LineOfKitLine(kit, fields);
        EXPECT_EQ(back.ItemId, line.ItemId);
        EXPECT_EQ(back.GroupId, line.GroupId);
        EXPECT_EQ(back.GroupName, line.GroupName);
        EXPECT_EQ(back.Description, line.Description);
        EXPECT_EQ(back.Quantity, line.Quantity);
        EXPECT_EQ(back.Rate, line.Rate);
        EXPECT_EQ(back.Amount, line.Amount);
        EXPECT_EQ(back.ClassId, line.ClassId);
        EXPECT_EQ(back.ClassName, line.ClassName);
        EXPECT_EQ(back.TaxCodeId, line.TaxCodeId);
        EXPECT_EQ(back.PriceLevelName, fields.PriceLevels ? line.PriceLevelName : "");
        EXPECT_EQ(back.MarkupRatePercent, fields.Markups ? line.MarkupRatePercent : 0);
    }
}

TEST(TransactionLinesTest, EmptyAndMissingFieldsSendNothing) {
    // An unset quantity gives empty text, which differs from a quantity of zero: the next test
    // expects "0.00" for 0.0. Merging the two would turn uncounted lines into lines of none.
    const TibqTxnLine empty = KitLineOf(TTransactionLine{}, kPriceLevels);
    EXPECT_EQ(empty.ItemId, "");
    EXPECT_EQ(empty.Quantity, "") << "an uncounted line sends no quantity";
    EXPECT_EQ(empty.ItemRate, 0);
    EXPECT_EQ(empty.ItemRatePercent, 0);
    EXPECT_EQ(empty.ItemAmount, 0);

    TTransactionLine partial = FullLine();
    partial.ClassName.clear(); // an id without a name is no chosen class
    partial.RatePercent = -5;  // only a positive percentage is one
    const TibqTxnLine kit = KitLineOf(partial, kPriceLevels);
    // The id "K1" is still set on the line, yet both class fields come out empty: the name decides
    // whether the pair is sent.
    EXPECT_EQ(kit.ItemClassId, "");
    EXPECT_EQ(kit.ItemClassName, "");
    EXPECT_EQ(kit.ItemRatePercent, 0);

    // Reading keeps the same distinction: empty quantity text comes back as no value, whereas
    // missing money and percentages come back as zero.
    const TTransactionLine read = LineOfKitLine(TibqTxnLine{}, kMarkups);
    EXPECT_FALSE(read.Quantity.has_value());
    EXPECT_EQ(read.Rate, Currency());
    EXPECT_EQ(read.RatePercent, 0);
    EXPECT_EQ(read.MarkupRate, 0);
}

TEST(TransactionLinesTest, QuantitiesAsThePackageWritesThem) {
    // Two decimals, with an exact half going to the even digit. 0.125 is exact in binary, so it is
    // a true tie and gives "0.12"; 0.135 is stored slightly above its decimal value and gives
    // "0.14". Large values get no thousands separator.
    struct {
        std::optional<double> Quantity;
        const char* Text;
    } const sent[] = {
        {0.0, "0.00"},
        {3.0, "3.00"},
        {2.5, "2.50"},
        {0.125, "0.12"},
        {0.135, "0.14"},
        {-1.0, "-1.00"},
        {123456.78, "123456.78"},
    };
    for (const auto& entry : sent) {
        TTransactionLine line;
        line.Quantity = entry.Quantity;
        // Dereferencing the quantity for the message needs a value in every row of the table, so a
        // std::nullopt row cannot be added here without changing this line.
        EXPECT_EQ(KitLineOf(line, kPriceLevels).Quantity, entry.Text) << *entry.Quantity;
    }
    // Text counts as a quantity only if the whole of it is a number. "10%" therefore gives no
    // value instead of 10, and neither it nor "many" raises an error.
    struct {
        const char* Text;
        std::optional<double> Quantity;
    } const read[] = {
        {"40", 40.0}, {"2.50", 2.5}, {"", std::nullopt}, {"10%", std::nullopt}, {"many", std::nullopt},
    };
    for (const auto& entry : read) {
        TibqTxnLine kit;
        kit.Quantity = entry.Text;
        EXPECT_EQ(LineOfKitLine(kit, kPriceLevels).Quantity, entry.Quantity) << entry.Text;
    }
}

TEST(TransactionLinesTest, AmountsAndPercentagesRoundAsTheKitCounts) {
    // Halves of a cent go to the even cent: 0.125 is 12.5 cents and gives 12, 0.135 is 13.5 cents
    // and gives 14. The last row, 2147483647 cents, is the largest signed 32-bit value, so the
    // conversion must reach that limit without wrapping.
    struct {
        double Dollars;
        std::int64_t Cents;
    } const amounts[] = {
        {33.3333, 3333}, {0.125, 12}, {0.135, 14}, {-19.99, -1999}, {9999999.99, 999999999}, {21474836.47, 2147483647},
    };
    for (const auto& entry : amounts) {
        TTransactionLine line;
        line.Rate = Dollars(entry.Dollars);
        line.Amount = Dollars(entry.Dollars);
        const TibqTxnLine kit = KitLineOf(line, kPriceLevels);
        EXPECT_EQ(kit.ItemRate, entry.Cents) << entry.Dollars;
        EXPECT_EQ(kit.ItemAmount, entry.Cents) << entry.Dollars;
        // A raw Currency unit is a hundredth of a cent, hence the factor of 100. Fractions lost on
        // the way out stay lost: 33.3333 goes out as 3333 cents and returns as raw 333300, that is
        // 33.33.
        EXPECT_EQ(LineOfKitLine(kit, kPriceLevels).Amount, Currency::FromRaw(entry.Cents * 100)) << entry.Dollars;
    }
    // Percentages follow the same half-to-even rule: 12.5 gives 12 and 13.5 gives 14. A small
    // positive one can vanish, as 0.4 gives 0.
    struct {
        double Percent;
        int Whole;
    } const percents[] = {{10, 10}, {12.5, 12}, {13.5, 14}, {0.4, 0}};
    for (const auto& entry : percents) {
        TTransactionLine line;
        line.RatePercent = entry.Percent;
        line.MarkupRate = entry.Percent;
        line.MarkupRatePercent = entry.Percent;
        // kMarkups is needed here, since with kPriceLevels the markup fields would stay 0 whatever
        // the line holds.
        const TibqTxnLine kit = KitLineOf(line, kMarkups);
        EXPECT_EQ(kit.ItemRatePercent, entry.Whole) << entry.Percent;
        EXPECT_EQ(kit.ItemMarkupRate, entry.Whole) << entry.Percent;
        EXPECT_EQ(kit.ItemMarkupRatePercent, entry.Whole) << entry.Percent;
    }
}

TEST(TransactionLinesTest, WritingReplacesTheLinesAndPriceLevelsAskForQbXml41) {
    // The version rises to 4.1 only if the kind has price levels and the last argument allows it.
    // If either fails, the document stays at 3.0 and the line goes without its price level.
    struct {
        TTransactionKind Kind;
        bool Takes41;
        const char* Version;
        const char* PriceLevel;
    } const cases[] = {
        {TTransactionKind::WorkOrder, true, "4.1", "P1"},
        {TTransactionKind::Invoice, true, "4.1", "P1"},
        {TTransactionKind::WorkOrder, false, "3.0", ""},
        {TTransactionKind::Estimate, true, "3.0", ""},
    };
    for (const auto& entry : cases) {
        // One document class serves all the rows, the estimate row included: the kind passed in,
        // not the class, decides which fields are written.
        TibqSalesOrder document;
        document.QBXMLVersion = "3.0";
        // What held the places before leaves nothing behind.
        document.SetItemCount(3);
        document.Item(0).ItemClassName = "Old";
        document.Item(0).ItemRatePercent = 25;
        WriteTransactionLines(document, entry.Kind, {FullLine()}, entry.Takes41);
        EXPECT_EQ(document.QBXMLVersion, entry.Version);
        ASSERT_EQ(document.ItemCount(), 1);
        EXPECT_EQ(document.Item(0).ItemPriceLevelId, entry.PriceLevel);
        EXPECT_EQ(document.Item(0).ItemClassName, "Audio");
        // FullLine sets no RatePercent, so the old 25 would show through if a place were reused
        // without being reset.
        EXPECT_EQ(document.Item(0).ItemRatePercent, 0);
        EXPECT_EQ(document.Config("Items[0].Quantity"), "2.50");
    }
    // An empty list is a valid write that removes the lines, rather than a request to leave them
    // alone.
    TibqInvoice cleared;
    cleared.SetItemCount(2);
    WriteTransactionLines(cleared, TTransactionKind::Invoice, {}, true);
    EXPECT_EQ(cleared.ItemCount(), 0);
}

TEST(TransactionLinesTest, LinesReadFromAnAnswer) {
    TibqEstimate estimate;
    // The first line carries quantity, rate and markup; the second has only an item id, a
    // percentage and an amount, to show that its absent fields are not filled from the line
    // before.
    estimate.SetQBResponseAggregate(
        "<EstimateRet><TxnID>E1</TxnID><EstimateLineRet><ItemRef><ListID>A</ListID><FullName>Amp</FullName></ItemRef>"
        "<Desc>Four channels</Desc><Quantity>2</Quantity><Rate>150.00</Rate><Amount>300.00</Amount>"
        "<MarkupRate>7</MarkupRate></EstimateLineRet><EstimateLineRet><ItemRef><ListID>D</ListID></ItemRef>"
        "<RatePercent>10.0</RatePercent><Amount>30.00</Amount></EstimateLineRet></EstimateRet>");
    const std::vector<TTransactionLine> lines = ReadTransactionLines(estimate, TTransactionKind::Estimate);
    // Has to stop the test on failure, because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].ItemName, "Amp");
    EXPECT_EQ(lines[0].Description, "Four channels");
    EXPECT_EQ(lines[0].Quantity, 2.0);
    EXPECT_EQ(lines[0].Rate, Dollars(150));
    EXPECT_EQ(lines[0].MarkupRate, 7);
    EXPECT_FALSE(lines[1].Quantity.has_value());
    EXPECT_EQ(lines[1].RatePercent, 10);
    EXPECT_EQ(lines[1].Amount, Dollars(30));
    // A document that has read no answer gives an empty list, not an error.
    EXPECT_TRUE(ReadTransactionLines(TibqSalesOrder(), TTransactionKind::WorkOrder).empty());
}

} // namespace
} // namespace torvane
