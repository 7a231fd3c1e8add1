// What a printed page of a work order, invoice or estimate shows, filled from
// kit objects without a printer: the text helpers, the page split and line
// order, the company block, the invoice's payment lines and the price
// decision.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sales/core/PrintedPageContent.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/ibqSalesOrder.h"
#include "sales/core/uQBReceivedPayments.h"
#include "tests/sales/core/Dollars.h"

namespace torvane {
namespace {

using test::Dollars;

// Takes what follows the last colon: "Audio:Car:Tweeter" gives "Tweeter". Without a colon the
// whole text stays, and a colon at the end leaves nothing.
TEST(PrintedText, LastNameSegment) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Audio:Speakers", "Speakers"}, {"Audio:Car:Tweeter", "Tweeter"}, {"Labor", "Labor"}, {"Audio:", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(LastNameSegment(c.text), c.expected) << c.text;
}

TEST(PrintedText, FormatAddressLeavesOutEmptyLinesLineFourAndCountry) {
    const struct {
        const char* aggregate;
        const char* expected;
    } cases[] = {
        {"<Addr1>Ann Lee</Addr1><Addr2>12 Oak St</Addr2><City>Springfield</City><State>IL</State>"
         "<PostalCode>62701</PostalCode>",
         "Ann Lee\n12 Oak St\nSpringfield, IL 62701"},
        {"<Addr1>Ann</Addr1><Addr3>Suite 4</Addr3><Addr4>Back door</Addr4><Country>US</Country>", "Ann\nSuite 4"},
        {"<Addr1>Ann</Addr1><State>IL</State>", "Ann\nIL"},
        {"<Addr1>Ann</Addr1><PostalCode>62701</PostalCode>", "Ann\n62701"},
        {"<Addr1>Ann</Addr1><City>Springfield</City><PostalCode>62701</PostalCode>", "Ann\nSpringfield 62701"},
        {"", ""},
    };
    // The last line adapts to the parts present. The comma appears only between a city and a
    // state, so a city with just a postal code reads "Springfield 62701", and a state or postal
    // code alone stands without separators.
    for (const auto& c : cases)
        EXPECT_EQ(FormatAddress(c.aggregate), c.expected) << c.aggregate;
    // False as the second argument leaves out the first address line.
    EXPECT_EQ(FormatAddress("<Addr1>Ann</Addr1><Addr2>Oak</Addr2>", false), "Oak");
    // An aggregate that is not well formed throws, whereas an empty one simply gives empty text.
    EXPECT_THROW(FormatAddress("<Addr1>"), EibqAddress);
}

TEST(PrintedText, AmountsAndPageCounts) {
    // Grid amounts are given in whole cents and are grouped by thousands, without a dollar sign.
    EXPECT_EQ(FormatGridAmount(123456789), "1,234,567.89");
    EXPECT_EQ(FormatGridAmount(-99999), "-999.99");
    EXPECT_EQ(FormatGridAmount(0), "0.00");
    // Printed dollars take a Currency and round a half cent up: 12.345 gives 12.35, where rounding
    // to even would give 12.34. The minus goes before the dollar sign.
    EXPECT_EQ(FormatPrintDollars(Dollars(12.345)), "$12.35");
    EXPECT_EQ(FormatPrintDollars(Dollars(-0.5)), "-$0.50");
    const struct {
        int lines, perPage, pages;
    } counts[] = {{10, 10, 1}, {11, 10, 2}, {34, 17, 2}, {35, 17, 3}, {22, 21, 2}, {0, 10, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(PrintPageCount(c.lines, c.perPage), c.pages) << c.lines << "/" << c.perPage;
}

// Builds an order with one line for each item name. The money fields are in cents, so 150000 is a
// rate of 1,500.00. The blanks around the quantity are there to be trimmed. The subtotal is
// deliberately not the sum of the lines, so the page must take it from the order.
TibqSalesOrder OrderOf(const std::vector<std::string>& items) {
    TibqSalesOrder order;
    for (const std::string& item : items) {
        TibqTxnLine line;
        line.ItemName = item;
        line.ItemDescription = "About " + item;
        line.Quantity = " 2 ";
        line.ItemRate = 150000;
        line.ItemAmount = 300000;
        order.Items.push_back(line);
    }
    order.RefNumber = "1001";
    order.PONumber = "PO-7";
    order.TransactionDate = "2026-03-07";
    order.CustomerName = "Lee, Ann";
    order.CustomerMessageName = "Thank you";
    order.BillingAddress = "<Addr1>Ann Lee</Addr1><City>Springfield</City>";
    order.Subtotal = 1234567;
    order.SalesTaxTotal = 10001;
    return order;
}

// Reduces a page to its item names, so that one comparison covers the choice of lines, their order
// and the shortened names.
std::vector<std::string> ItemsOf(const TPrintedPage& page) {
    std::vector<std::string> items;
    for (const TPrintedLine& line : page.Lines)
        items.push_back(line.Item);
    return items;
}

TEST(PrintedPage, PagesHoldTheLinesInTheDocumentsOrder) {
    // Eleven lines: the first ten on page 1 as the document lists them,
    // "Alarm" alone on page 2.
    const TibqSalesOrder order =
        OrderOf({"Z", "Audio:Speakers", "Y", "X", "W", "V", "U", "T", "S", "Labor:R", "Security:Alarm"});
    TibqCustomer customer;
    customer.Phone = "5551234567";
    customer.Email = "ann@example.com";
    TPrintedPage first;
    // The page argument counts from 0, while the PageNumber that is printed counts from 1.
    FillDocumentPart(first, 0, order, customer);
    EXPECT_EQ(first.PageNumber, 1);
    EXPECT_EQ(ItemsOf(first), (std::vector<std::string>{"Z", "Speakers", "Y", "X", "W", "V", "U", "T", "S", "R"}));
    TPrintedPage second;
    FillDocumentPart(second, 1, order, customer);
    EXPECT_EQ(second.PageNumber, 2);
    EXPECT_EQ(ItemsOf(second), std::vector<std::string>{"Alarm"});

    const TPrintedLine& line = second.Lines.front();
    // The description is printed whole; only the item name is cut to its last segment.
    EXPECT_EQ(line.Description, "About Security:Alarm");
    EXPECT_EQ(line.Quantity, "2");
    EXPECT_EQ(line.Rate, "1,500.00");
    EXPECT_EQ(line.Amount, "3,000.00");
    // Totals carry a dollar sign but no grouping, unlike the rates in the lines. The total is the
    // sum of the two above it: 12345.67 + 100.01 = 12445.68.
    EXPECT_EQ(first.Subtotal, "$12345.67");
    EXPECT_EQ(first.SalesTax, "$100.01");
    EXPECT_EQ(first.Total, "$12445.68");
    EXPECT_EQ(first.Number, "1001");
    EXPECT_EQ(first.PONumber, "PO-7");
    // Only shows that the date text was read, as a date left unset would be 0.
    EXPECT_NE(first.Date, 0);
    EXPECT_EQ(first.NameAddress, "Ann Lee\nSpringfield");
    EXPECT_EQ(first.Email, "Email: ann@example.com");
    EXPECT_EQ(first.CustomerMessage, "Thank you");
    EXPECT_EQ(first.SignatureName, "Lee, Ann");
}

TEST(PrintedPage, EachKindTakesItsOwnParts) {
    TibqSalesOrder order = OrderOf({"A"});
    // A quantity of nothing but blanks is printed as "0", whatever the kind of page.
    order.Items.front().Quantity = "  ";
    order.TermsName = "Net 30";
    TibqCustomer customer;
    customer.Email = "ann@example.com";
    const struct {
        TPrintPageKind kind;
        const char* email;
        const char* message;
        const char* terms;
        const char* signature;
    } cases[] = {
        {TPrintPageKind::WorkOrder, "Email: ann@example.com", "Thank you", "", "Lee, Ann"},
        {TPrintPageKind::Invoice, "ann@example.com", "Thank you", "Net 30", ""},
        {TPrintPageKind::Estimate, "Email: ann@example.com", "", "Net 30", ""},
    };
    // One order and customer serve all three kinds, so the differences come from the kind alone.
    // The order has terms, a message and a customer name throughout, yet the work order omits the
    // terms, the estimate omits the message, and only the work order has a name to sign.
    for (const auto& c : cases) {
        TPrintedPage page;
        // The kind must be set before the page is filled, because FillDocumentPart chooses the
        // parts by it.
        page.Kind = c.kind;
        FillDocumentPart(page, 0, order, customer);
        EXPECT_EQ(page.Email, c.email);
        EXPECT_EQ(page.CustomerMessage, c.message);
        EXPECT_EQ(page.Terms, c.terms);
        // Compares the first character of the expected terms with the terminator, so the box is
        // expected exactly when there are terms to show.
        EXPECT_EQ(page.ShowTermsBox(), *c.terms != 0);
        EXPECT_EQ(page.SignatureName, c.signature);
        EXPECT_EQ(page.Lines.front().Quantity, "0");
    }
}

TEST(PrintedPage, CompanyBlock) {
    TibqCompany company;
    company.CompanyName = "Sound Shop";
    company.Address = "<Addr1>1 Main St</Addr1><City>Springfield</City>";
    company.Phone = "5551234567";
    company.WebSite = "www.example.com";
    TPrintedPage page;
    // An empty logo name selects the text block: the name, then address, phone and web site on
    // lines of their own. The ten digits of the phone are split by dashes.
    FillCompanyBlock(page, company, "");
    EXPECT_EQ(page.CompanyName, "Sound Shop");
    EXPECT_EQ(page.CompanyAddress, "1 Main St\nSpringfield\n555-123-4567\nwww.example.com");

    // A fax number joins the phone on its line instead of adding another.
    company.Fax = "5559876543";
    FillCompanyBlock(page, company, "");
    EXPECT_NE(page.CompanyAddress.find("555-123-4567        Fax: 555-987-6543"), std::string::npos)
        << page.CompanyAddress;

    // The same page is filled again on purpose: with a logo the call has to clear the name and
    // address left from before, or both would be printed.
    FillCompanyBlock(page, company, "/tmp/logo.png");
    EXPECT_EQ(page.LogoFileName, "/tmp/logo.png");
    EXPECT_TRUE(page.CompanyName.empty());
    EXPECT_TRUE(page.CompanyAddress.empty());
}

// An invoice of $100.00 with $30.00 applied before this payment.
TibqInvoice InvoiceOf() {
    // The applied amount is negative in the kit's answer. Its 80.00 includes the 50.00 of the
    // payment under test, which is how 30.00 remains as paid earlier and 20.00 as the balance.
    TibqInvoice invoice;
    invoice.SetQBResponseAggregate("<InvoiceRet><TxnID>INV-1</TxnID><Subtotal>100.00</Subtotal>"
                                   "<SalesTaxTotal>0.00</SalesTaxTotal><AppliedAmount>-80.00</AppliedAmount>"
                                   "<BalanceRemaining>20.00</BalanceRemaining>"
                                   "<InvoiceLineRet><ItemRef><FullName>Audio:Amp</FullName></ItemRef>"
                                   "<Rate>100.00</Rate><Amount>100.00</Amount></InvoiceLineRet></InvoiceRet>");
    return invoice;
}

TEST(PrintedInvoice, PaymentLines) {
    const TibqInvoice invoice = InvoiceOf();
    TQBReceivedPaymentList payments;
    TQBReceivedPayment* payment = payments.AddPayment();
    payment->PaymentMethodName = "Cash";
    TQBInvoicePayment* here = payment->AppliedTo.AddEntry();
    // Written in lower case, so the payment is found and its share counted only if ids compare
    // without case.
    here->TxnID = "inv-1";
    here->Amount = Dollars(50);
    TQBInvoicePayment* other = payment->AppliedTo.AddEntry();
    other->TxnID = "INV-2";
    other->Amount = Dollars(25);
    // Matches the two applied shares, 50 + 25. The change is worked out against this sum and not
    // against the invoice's total.
    payment->AmountDue = Dollars(75);

    const struct {
        double total;
        bool keep;
        const char* caption;
        const char* change;
    } cases[] = {{75, false, "Change:", "$0.00"},
                 {80, false, "Change:", "$5.00"},
                 {80, true, "Credit:", "$5.00"},
                 {70, true, "Change:", "$0.00"}};
    // The change is the payment's total less the amount due: 80 - 75 = 5. A payment of 70 falls
    // short and shows $0.00 instead of a negative amount. The caption turns to "Credit:" only when
    // there is a surplus and it is to be kept.
    for (const auto& c : cases) {
        payment->TotalAmount = Dollars(c.total);
        payment->KeepAsCredit = c.keep;
        TPrintedPage page;
        page.Kind = TPrintPageKind::Invoice;
        FillInvoiceAmounts(page, invoice, FindAppliedPayment(&payments, invoice.TxnId()), true);
        // The payment part is optional, so its presence is required before the lines below read
        // it.
        ASSERT_TRUE(page.Payment);
        EXPECT_EQ(page.Payment->PaidOnInvoice, "$50.00");
        EXPECT_EQ(page.Payment->PaidOnOther, "$25.00");
        EXPECT_EQ(page.Payment->Method, "Cash");
        // All that was applied to the invoice less this payment's share: 80 - 50 = 30.
        EXPECT_EQ(page.Payment->PreviousPayments, "$30.00");
        EXPECT_EQ(page.Payment->ChangeCaption, c.caption) << c.total << c.keep;
        EXPECT_EQ(page.Payment->Change, c.change) << c.total << c.keep;
        EXPECT_EQ(page.Payment->Balance, "$20.00");
    }
}

TEST(PrintedInvoice, WithoutPaymentOrPricesTheTotalsAndPaymentLinesStay) {
    const TibqInvoice invoice = InvoiceOf();
    TibqCustomer customer;
    TPrintedPage page;
    page.Kind = TPrintPageKind::Invoice;
    FillDocumentPart(page, 0, invoice, customer);
    // No payment and no prices: the line keeps its item but gets an empty rate and amount, while
    // the totals and the payment part are filled all the same.
    FillInvoiceAmounts(page, invoice, nullptr, false);
    ASSERT_EQ(page.Lines.size(), 1u);
    EXPECT_EQ(page.Lines.front().Item, "Amp");
    EXPECT_TRUE(page.Lines.front().Rate.empty());
    EXPECT_TRUE(page.Lines.front().Amount.empty());
    EXPECT_EQ(page.Subtotal, "$100.00");
    EXPECT_EQ(page.Total, "$100.00");
    ASSERT_TRUE(page.Payment);
    EXPECT_EQ(page.Payment->Method, "None");
    EXPECT_EQ(page.Payment->PaidOnInvoice, "$0.00");
    // Without a payment there is no share to take off, so the whole applied amount of 80 counts as
    // paid before.
    EXPECT_EQ(page.Payment->PreviousPayments, "$80.00");
    EXPECT_EQ(page.Payment->ChangeCaption, "Change:");
    EXPECT_EQ(page.Payment->Balance, "$20.00");
}

TEST(PrintedInvoice, TheLastPaymentAppliedToTheInvoiceIsFound) {
    TQBReceivedPaymentList payments;
    // A null list is accepted and answered like an empty one, so callers need not check for it
    // first.
    EXPECT_EQ(FindAppliedPayment(nullptr, "INV-1"), nullptr);
    EXPECT_EQ(FindAppliedPayment(&payments, "INV-1"), nullptr);
    TQBReceivedPayment* early = payments.AddPayment();
    early->AppliedTo.AddEntry()->TxnID = "INV-1";
    // This pointer is held while another payment is added, so the test relies on the list not
    // moving its payments as it grows.
    TQBReceivedPayment* late = payments.AddPayment();
    late->AppliedTo.AddEntry()->TxnID = "Inv-1";
    payments.AddPayment()->AppliedTo.AddEntry()->TxnID = "INV-2";
    // Both of the first two payments apply to the invoice, and the later one wins although its id
    // differs in case. The third is later still but belongs to another invoice.
    EXPECT_EQ(FindAppliedPayment(&payments, "INV-1"), late);
    EXPECT_EQ(FindAppliedPayment(&payments, "INV-3"), nullptr);
}

TEST(PrintedInvoice, PriceDecision) {
    // Shift asks for prices and wins over Ctrl, which leaves them out; either key overrides the
    // remembered answer. With no key held, a remembered 0 means prices and 1 means none. Other
    // values, such as -1 or 7, give no decision, so the user has to be asked.
    const struct {
        bool shift, ctrl;
        int remembered;
        std::optional<bool> expected;
    } cases[] = {{true, false, 1, true},         {false, true, 0, false},  {true, true, -1, true},
                 {false, false, 0, true},        {false, false, 1, false}, {false, false, -1, std::nullopt},
                 {false, false, 7, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(PrintPricesWithoutAsking(c.shift, c.ctrl, c.remembered), c.expected)
            << c.shift << c.ctrl << c.remembered;
}

} // namespace
} // namespace torvane
