// The transaction header's plain rules: totals in whole cents, the rate
// label, the address memo text, the ids sent for each field, the schedule
// memo rule and the look of each document type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sales/core/HeaderAddressText.h"
#include "sales/core/HeaderFieldValues.h"
#include "sales/core/HeaderTotals.h"
#include "sales/core/TransactionKinds.h"
#include "sales/core/ibqAddress.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/uQBCustomer.h"
#include "tests/sales/core/Dollars.h"

namespace torvane::test {
namespace {

TEST(HeaderTotalsTest, TaxTotalAndBalanceInWholeCents) {
    struct Case {
        const char* Name;
        double Taxable, Subtotal, Rate, Applied;
        std::int64_t Tax, Total, Balance;
    };
    const Case cases[] = {
        {"invoice with a payment", 12.34, 25.00, 6, 20.00, 74, 2574, 574},
        // 0.30 * 0.05 is held just below 0.015 in binary.
        {"product just below a half cent", 0.30, 0.30, 5, 0, 1, 31, 31},
        {"credit goes away from zero", -12.34, -25.00, 6, 0, -74, -2574, -2574},
        {"no rate", 99.99, 100.00, 0, 0, 0, 10000, 10000},
        {"overpaid", 10.00, 10.00, 0, 15.00, 0, 1000, -500},
        {"ten-thousandths in the subtotal", 0, 1.2350, 0, 0, 0, 124, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const THeaderTotals totals =
            ComputeHeaderTotals(Dollars(c.Taxable), Dollars(c.Subtotal), c.Rate, Dollars(c.Applied));
        EXPECT_EQ(totals.TaxCents, c.Tax);
        EXPECT_EQ(totals.TotalCents, c.Total);
        EXPECT_EQ(totals.BalanceCents, c.Balance);
    }
}

TEST(HeaderTotalsTest, CentsRoundHalvesAwayFromZeroAndConvertExactly) {
    EXPECT_EQ(CentsOf(0.125), 13);
    EXPECT_EQ(CentsOf(-0.125), -13);
    EXPECT_EQ(CentsOf(Dollars(5.74)), 574);
    EXPECT_EQ(CurrencyOfCents(574).Value, 57400);
}

TEST(HeaderTotalsTest, RateLabelShowsOneOrTwoDecimals) {
    const std::pair<double, const char*> cases[] = {
        {6, "(6.0%)"}, {0, "(0.0%)"}, {6.25, "(6.25%)"}, {8.5, "(8.5%)"}, {10, "(10.0%)"}};
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(FormatTaxRateLabel(rate), text) << rate;
}

std::string Aggregate(const TibqAddress& address) { return address.Aggregate(); }

TEST(HeaderAddressTextTest, MemoLinesFromADocumentAddress) {
    struct Case {
        const char* Name;
        TibqAddress Address;
        const char* Text;
    };
    const Case cases[] = {
        {"full",
         {"Jo Banks", "12 Elm St", "", "", "Dayton", "OH", "45402", "USA"},
         "Jo Banks\n12 Elm St\nDayton, OH 45402\nUSA"},
        {"state without city", {"Jo", "", "", "", "", "OH", "45402", ""}, "Jo\nOH 45402"},
        {"city only", {"Jo", "", "", "", "Dayton", "", "", ""}, "Jo\nDayton"},
        // The empty city line still stands between the lines and the
        // country.
        {"no city, state or code", {"Jo", "Suite 4", "", "", "", "", "", "Canada"}, "Jo\nSuite 4\n\nCanada"},
        {"gaps in the lines", {"", "Jo", "", "Box 9", "Dayton", "OH", "", ""}, "Jo\nBox 9\nDayton, OH"},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AddressMemoText(Aggregate(c.Address)), c.Text);
    }
    EXPECT_THROW(AddressMemoText("<Addr1>open"), EibqAddress);
}

TEST(HeaderAddressTextTest, CustomerBillAddressHasNoCountryLine) {
    TQBCustomer customer;
    customer.Addr1 = "Jo Banks";
    customer.City = "Dayton";
    customer.State = "OH";
    EXPECT_EQ(BillAddressMemoText(customer), "Jo Banks\nDayton, OH");
}

TEST(HeaderAddressTextTest, MemoSendsItsFirstFourLinesOnly) {
    TibqAddress sent;
    sent.SetAggregate(AddressAggregateOfMemo({"Jo & Co", "<b>", "3", "4", "Dayton, OH 45402"}));
    EXPECT_EQ(sent.Line1, "Jo & Co");
    EXPECT_EQ(sent.Line2, "<b>");
    EXPECT_EQ(sent.Line4, "4");
    EXPECT_EQ(sent.City, "");
    EXPECT_EQ(sent.Country, "");
}

TEST(HeaderFieldValuesTest, ChangedEditThenChosenCustomerThenLoadedId) {
    TQBCustomer customer;
    customer.TermsId = "T-cust";
    customer.SalesRepId = "R-cust";
    customer.SalesTaxCodeId = "C-cust";
    customer.ItemSalesTaxId = "I-cust";
    TQBCustomer withoutTaxItem = customer;
    withoutTaxItem.ItemSalesTaxId.clear();

    const THeaderEdit untouched;
    const THeaderEdit picked{true, true, "picked"};
    const THeaderEdit emptied{true, false, "stale"};
    struct Case {
        const char* Name;
        THeaderField Field;
        THeaderEdit Edit;
        const TQBCustomer* Chosen;
        const char* Sent;
    };
    const Case cases[] = {
        {"changed wins", THeaderField::Terms, picked, &customer, "picked"},
        {"emptied edit sends nothing", THeaderField::SalesRep, emptied, &customer, ""},
        {"customer's terms", THeaderField::Terms, untouched, &customer, "T-cust"},
        {"customer's rep", THeaderField::SalesRep, untouched, &customer, "R-cust"},
        {"customer's tax code", THeaderField::CustomerTaxCode, untouched, &customer, "C-cust"},
        {"customer's tax item", THeaderField::SalesTaxItem, untouched, &customer, "I-cust"},
        {"customer without tax item", THeaderField::SalesTaxItem, untouched, &withoutTaxItem, "loaded"},
        {"no customer default for the class", THeaderField::Class, untouched, &customer, "loaded"},
        {"no customer default for the message", THeaderField::CustomerMessage, untouched, &customer, "loaded"},
        {"no customer default for the customer", THeaderField::Customer, untouched, &customer, "loaded"},
        {"nobody chosen", THeaderField::Terms, untouched, nullptr, "loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EffectiveFieldId(c.Field, c.Edit, c.Chosen, "loaded"), c.Sent);
    }
}

TEST(HeaderFieldValuesTest, ScheduleMemoOnlyForScheduledAppointmentsKeptUpToDate) {
    EXPECT_TRUE(UsesScheduleMemo(true, true, true));
    EXPECT_FALSE(UsesScheduleMemo(true, true, false));
    EXPECT_FALSE(UsesScheduleMemo(true, false, true));
    EXPECT_FALSE(UsesScheduleMemo(false, true, true));
}

TEST(TransactionKindsTest, EachTypeHasItsCaptionHelpPaddingAndBalance) {
    struct Case {
        int Index;
        const char* Type;
        const char* Caption;
        int Help, Left, Right;
        bool Suppress, Balance;
    };
    const Case cases[] = {
        {0, "Estimate", "Estimate No.", 79, 3, 4, true, false},
        {1, "Work Order", "W.O. No.", 80, 0, 0, false, false},
        {2, "Invoice", "Invoice No.", 81, 3, 4, false, true},
        {-1, "Estimate", "Estimate No.", 79, 3, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        const TTransactionKind kind = TransactionKindOfIndex(c.Index);
        EXPECT_STREQ(TransactionTypeText(kind), c.Type);
        EXPECT_EQ(TransactionKindOfText(c.Type), kind);
        const TTransactionTypeLayout layout = TransactionTypeLayoutFor(kind);
        EXPECT_STREQ(layout.NumberCaption, c.Caption);
        EXPECT_EQ(layout.HelpContext, c.Help);
        EXPECT_EQ(layout.PaddingLeft, c.Left);
        EXPECT_EQ(layout.PaddingRight, c.Right);
        EXPECT_EQ(layout.SuppressStockWarning, c.Suppress);
        EXPECT_EQ(layout.ShowBalance, c.Balance);
    }
}

} // namespace
} // namespace torvane::test
