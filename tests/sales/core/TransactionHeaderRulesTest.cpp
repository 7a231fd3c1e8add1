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
        // Inputs are in dollars and the rate is in percent; the expected values below are whole
        // cents.
        double Taxable, Subtotal, Rate, Applied;
        std::int64_t Tax, Total, Balance;
    };
    // In the first case the tax is 12.34 * 6% = 0.7404, so 74 cents; 2500 + 74 gives the total
    // 2574, and taking off the 2000 paid leaves 574. An overpaid document keeps a negative
    // balance, 1000 - 1500 = -500, and is not cut off at zero.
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
        // The tax is brought to whole cents before it is added, so the three figures shown always
        // agree with each other. In the case just below a half cent, the tax is 1 and not 2, and
        // the total follows it with 31.
        const THeaderTotals totals =
            ComputeHeaderTotals(Dollars(c.Taxable), Dollars(c.Subtotal), c.Rate, Dollars(c.Applied));
        EXPECT_EQ(totals.TaxCents, c.Tax);
        EXPECT_EQ(totals.TotalCents, c.Total);
        EXPECT_EQ(totals.BalanceCents, c.Balance);
    }
}

TEST(HeaderTotalsTest, CentsRoundHalvesAwayFromZeroAndConvertExactly) {
    // 0.125 is held exactly in binary, so 12.5 cents is a true half and tests the rounding rule
    // itself rather than an error of representation.
    EXPECT_EQ(CentsOf(0.125), 13);
    EXPECT_EQ(CentsOf(-0.125), -13);
    EXPECT_EQ(CentsOf(Dollars(5.74)), 574);
    // The currency type counts ten-thousandths, a hundred to the cent, so this direction needs no
    // rounding.
    EXPECT_EQ(CurrencyOfCents(574).Value, 57400);
}

TEST(HeaderTotalsTest, RateLabelShowsOneOrTwoDecimals) {
    // One decimal is always shown, even for a whole rate, and the second appears just where the
    // rate needs it: 6.25 keeps both digits, 8.5 stays at one.
    const std::pair<double, const char*> cases[] = {
        {6, "(6.0%)"}, {0, "(0.0%)"}, {6.25, "(6.25%)"}, {8.5, "(8.5%)"}, {10, "(10.0%)"}};
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(FormatTaxRateLabel(rate), text) << rate;
}

// The memo functions take an address as markup, so the tables below build address values and turn
// them into text here.
std::string Aggregate(const TibqAddress& address) { return address.Aggregate(); }

TEST(HeaderAddressTextTest, MemoLinesFromADocumentAddress) {
    struct Case {
        const char* Name;
        // The initialisers run in the order four address lines, city, state, postal code, country;
        // an empty string keeps a place.
        TibqAddress Address;
        const char* Text;
    };
    // Empty address lines are left out, so "Box 9" in the fourth line follows "Jo" directly. The
    // comma belongs to the pair of city and state: without a city the line starts at "OH 45402",
    // and without a state "Dayton" stands alone.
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
    // Markup that cannot be read throws here instead of showing an empty memo, which a later save
    // could mistake for an address the user had cleared.
    EXPECT_THROW(AddressMemoText("<Addr1>open"), EibqAddress);
}

TEST(HeaderAddressTextTest, CustomerBillAddressHasNoCountryLine) {
    TQBCustomer customer;
    customer.Addr1 = "Jo Banks";
    customer.City = "Dayton";
    customer.State = "OH";
    // With no postal code, the city line ends at the state and leaves no trailing space.
    EXPECT_EQ(BillAddressMemoText(customer), "Jo Banks\nDayton, OH");
}

// A customer's country is read and written back with its bill address; the
// header never shows it, yet a document (and the customer) keeps it unless
// the memo names another or holds nothing.
TEST(HeaderAddressTextTest, ACustomersCountryGoesWithTheAddressUnshown) {
    TQBCustomer read;
    read.LoadFromXML("<CustomerRet><ListID>c1</ListID><BillAddress><Addr1>Jo Banks</Addr1><City>Dayton</City>"
                     "<State>OH</State><PostalCode>45402</PostalCode><Country>US</Country></BillAddress>"
                     "</CustomerRet>");
    EXPECT_EQ(read.Country, "US");
    // The customer's own XML is read into a second object, so a country lost in either the writing
    // or the reading would show here.
    TQBCustomer again;
    again.LoadFromXML(read.GetCustomerRetXML());
    EXPECT_EQ(again.Country, "US");
    const THeaderAddress shown = THeaderAddress::OfCustomer(read);
    // The country is part of the address held but has no line in the memo, so the user cannot see
    // that it will be sent.
    EXPECT_EQ(shown.MemoText(), "Jo Banks\nDayton, OH 45402");
    const struct {
        const char* Name;
        const char* Memo;
        // One expected address serves both the document and the customer. Typing "Canada" after
        // the city line replaces the hidden "US", while adding "Suite 4" leaves it alone. An
        // emptied memo must clear the hidden country too, or an address made of nothing but "US"
        // would be sent.
        TibqAddress Sent;
    } cases[] = {
        {"untouched", "Jo Banks\nDayton, OH 45402", {"Jo Banks", "", "", "", "Dayton", "OH", "45402", "US"}},
        {"a line added",
         "Jo Banks\nSuite 4\nDayton, OH 45402",
         {"Jo Banks", "Suite 4", "", "", "Dayton", "OH", "45402", "US"}},
        {"another country typed",
         "Jo Banks\nDayton, OH 45402\nCanada",
         {"Jo Banks", "", "", "", "Dayton", "OH", "45402", "Canada"}},
        {"emptied", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(shown.DocumentAddress(c.Memo), c.Sent.Aggregate());
        EXPECT_EQ(shown.CustomerAddress(c.Memo), c.Sent.Aggregate());
    }
}

// A memo filled from nothing sends its lines escaped, its city line in the
// shape the header shows as city, state and postal code.
TEST(HeaderAddressTextTest, ANewMemoSendsItsLinesAndItsCityLine) {
    TibqAddress sent;
    // Nothing was shown before, so every field has to come from the memo. The fifth line is
    // recognised as city, state and code; otherwise it would be one line too many for the four
    // places. Reading the result back through SetAggregate proves the escaping: an unescaped "&"
    // or "<b>" would break the markup or vanish into it.
    sent.SetAggregate(THeaderAddress().DocumentAddress("Jo & Co\n<b>\n3\n4\nDayton, OH 45402"));
    EXPECT_EQ(sent.Line1, "Jo & Co");
    EXPECT_EQ(sent.Line2, "<b>");
    EXPECT_EQ(sent.Line4, "4");
    EXPECT_EQ(sent.City, "Dayton");
    EXPECT_EQ(sent.State, "OH");
    EXPECT_EQ(sent.PostalCode, "45402");
    EXPECT_EQ(sent.Country, "");
}

// What a save sends from the memo, for the document and for its customer:
// what the user did not change goes back as it was read, a city line in the
// shape shown gives its fields, the country as shown is the country and
// never an address line.
TEST(HeaderAddressTextTest, TheMemoGoesBackAsTheAddressItShows) {
    // The customer has no country, so one that turns up in a result can only come from the
    // document or the memo.
    TQBCustomer adams;
    adams.Addr1 = "Aaron Adams";
    adams.Addr2 = "100 Monroe Street";
    adams.City = "Chatham";
    adams.State = "IL";
    adams.PostalCode = "62701";
    const TibqAddress adamsDocument{"Aaron Adams", "100 Monroe Street", "", "", "Chatham", "IL", "62701", "US"};
    // As an earlier save flattened it: the city line and country as lines.
    const TibqAddress flattened{"Aaron Adams", "100 Monroe Street", "Chatham, IL 62701", "US", "", "", "", ""};
    // The postal code "M5V 2T6" has a space in it, so the city line "Toronto, ON M5V 2T6" does not
    // have the shape that is split into fields.
    const TibqAddress canadian{"Ann Roy", "Suite 4", "12 King St", "", "Toronto", "ON", "M5V 2T6", "Canada"};
    // All four lines are taken and the city is empty, so the memo has a blank line before the
    // country that must not be counted as an address line.
    const TibqAddress noCity{"1", "2", "3", "4", "", "", "", "Canada"};
    struct Case {
        const char* Name;
        THeaderAddress Shown;
        // Replaced in the shown memo; none: the memo as shown.
        const char *From, *To;
        // The two expected addresses differ in one case, the untouched flattened document: the
        // document goes back line for line, while its customer gets city, state, code and country
        // in their own fields. Once the street of that document is edited, both get the separate
        // fields.
        TibqAddress Document, Customer;
    };
    // Each case starts from the memo as shown and changes at most one piece of it, the way a user
    // edits. The untouched cases guard against a save that rewrites an address nobody changed.
    const Case cases[] = {
        {"a customer's address untouched",
         THeaderAddress::OfCustomer(adams),
         "",
         "",
         {"Aaron Adams", "100 Monroe Street", "", "", "Chatham", "IL", "62701", ""},
         {"Aaron Adams", "100 Monroe Street", "", "", "Chatham", "IL", "62701", ""}},
        {"a customer's street changed",
         THeaderAddress::OfCustomer(adams),
         "100 Monroe",
         "12 Oak",
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", ""},
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", ""}},
        {"a customer's city line typed again, ZIP+4",
         THeaderAddress::OfCustomer(adams),
         "Chatham, IL 62701",
         "Springfield, IL 62704-1234",
         {"Aaron Adams", "100 Monroe Street", "", "", "Springfield", "IL", "62704-1234", ""},
         {"Aaron Adams", "100 Monroe Street", "", "", "Springfield", "IL", "62704-1234", ""}},
        {"a country typed after a customer's city line",
         THeaderAddress::OfCustomer(adams),
         "62701",
         "62701\nUS",
         {"Aaron Adams", "100 Monroe Street", "", "", "Chatham", "IL", "62701", "US"},
         {"Aaron Adams", "100 Monroe Street", "", "", "Chatham", "IL", "62701", "US"}},
        {"a document's address untouched", THeaderAddress::OfDocument(adamsDocument.Aggregate()), "", "", adamsDocument,
         adamsDocument},
        {"a document's street changed",
         THeaderAddress::OfDocument(adamsDocument.Aggregate()),
         "100 Monroe",
         "12 Oak",
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", "US"},
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", "US"}},
        // The stored document stays as it is; its customer gets the fields.
        {"a flattened document untouched", THeaderAddress::OfDocument(flattened.Aggregate()), "", "", flattened,
         adamsDocument},
        {"a flattened document's street changed",
         THeaderAddress::OfDocument(flattened.Aggregate()),
         "100 Monroe",
         "12 Oak",
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", "US"},
         {"Aaron Adams", "12 Oak Street", "", "", "Chatham", "IL", "62701", "US"}},
        // A city line of another shape keeps its fields while it is as shown.
        {"a foreign address's first line changed",
         THeaderAddress::OfDocument(canadian.Aggregate()),
         "Ann",
         "Anne",
         {"Anne Roy", "Suite 4", "12 King St", "", "Toronto", "ON", "M5V 2T6", "Canada"},
         {"Anne Roy", "Suite 4", "12 King St", "", "Toronto", "ON", "M5V 2T6", "Canada"}},
        // The empty city line before the country is no fifth line.
        {"four lines, no city, one changed",
         THeaderAddress::OfDocument(noCity.Aggregate()),
         "3",
         "three",
         {"1", "2", "three", "4", "", "", "", "Canada"},
         {"1", "2", "three", "4", "", "", "", "Canada"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string memo = c.Shown.MemoText();
        // An empty `From` marks an untouched memo; searching for it would match at the start and
        // insert text there.
        if (*c.From) {
            const std::size_t at = memo.find(c.From);
            // The text to replace must occur in the shown memo. Without this stop, a mistyped case
            // would hand npos to replace, which throws out_of_range.
            ASSERT_NE(at, std::string::npos) << memo;
            memo.replace(at, std::string(c.From).size(), c.To);
        }
        EXPECT_EQ(c.Shown.DocumentAddress(memo), c.Document.Aggregate());
        EXPECT_EQ(c.Shown.CustomerAddress(memo), c.Customer.Aggregate());
        // Every line of these memos must find a place in the address, so a non-zero count would
        // mean that the save loses text.
        EXPECT_EQ(c.Shown.UnplacedLines(memo), 0u);
        // Read again, the document shows what the memo showed.
        EXPECT_EQ(AddressMemoText(c.Document.Aggregate()), memo);
    }

    // Lines no address keeps are counted, not dropped unseen.
    EXPECT_EQ(THeaderAddress::OfCustomer(adams).UnplacedLines("1\n2\n3\n4\n5\nChatham, IL 62701"), 1u);
    // An address has four lines. Without a city line, six lines leave two over; above, five lines
    // and a recognised city line leave one.
    EXPECT_EQ(THeaderAddress().UnplacedLines("1\n2\n3\n4\n5\n6"), 2u);
}

TEST(HeaderFieldValuesTest, ChangedEditThenChosenCustomerThenLoadedId) {
    TQBCustomer customer;
    customer.TermsId = "T-cust";
    customer.SalesRepId = "R-cust";
    customer.SalesTaxCodeId = "C-cust";
    customer.ItemSalesTaxId = "I-cust";
    // The copy has to be taken after the ids are set, so that the missing tax item is the sole
    // difference between the two customers.
    TQBCustomer withoutTaxItem = customer;
    withoutTaxItem.ItemSalesTaxId.clear();

    // The first flag says that the user changed the field and the second that something is
    // selected. In `emptied` the id "stale" is still there and must be ignored, because a field
    // cleared on purpose sends an empty id.
    const THeaderEdit untouched;
    const THeaderEdit picked{true, true, "picked"};
    const THeaderEdit emptied{true, false, "stale"};
    struct Case {
        const char* Name;
        THeaderField Field;
        THeaderEdit Edit;
        // Null means that no customer was chosen, and the loaded id is then kept.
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
        // The sources are asked in order: a changed edit, then the chosen customer's value, then
        // the loaded id. A customer with an empty tax item does not blank the field but falls
        // through to "loaded", and so do fields for which a customer has no default.
        EXPECT_EQ(EffectiveFieldId(c.Field, c.Edit, c.Chosen, "loaded"), c.Sent);
    }
}

TEST(HeaderFieldValuesTest, ScheduleMemoOnlyForScheduledAppointmentsKeptUpToDate) {
    // All three conditions must hold; each line below turns off a different one and expects the
    // schedule memo to go unused.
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
    // The index -1, the usual value of a list with nothing selected, is treated as an estimate, so
    // its row repeats the first one.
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
        // The type text must lead back to the same kind, since both directions have to change
        // together when a caption of a type does.
        EXPECT_EQ(TransactionKindOfText(c.Type), kind);
        const TTransactionTypeLayout layout = TransactionTypeLayoutFor(kind);
        EXPECT_STREQ(layout.NumberCaption, c.Caption);
        EXPECT_EQ(layout.HelpContext, c.Help);
        EXPECT_EQ(layout.PaddingLeft, c.Left);
        EXPECT_EQ(layout.PaddingRight, c.Right);
        // Of the three types, the estimate alone suppresses the stock warning, and the invoice
        // alone shows a balance.
        EXPECT_EQ(layout.SuppressStockWarning, c.Suppress);
        EXPECT_EQ(layout.ShowBalance, c.Balance);
    }
}

} // namespace
} // namespace torvane::test
