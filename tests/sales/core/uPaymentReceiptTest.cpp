// What a payment receipt says: pages by 29 invoices, the totals box with
// change or credit, the details with the card number masked, and the
// address lines as far as given.
#include <gtest/gtest.h>

#include "sales/core/ibqAddress.h"
#include "sales/core/ibqCompany.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/uPaymentReceipt.h"
#include "sales/core/uQBReceivedPayments.h"
#include "tests/sales/core/Dollars.h"

namespace torvane::test {
namespace {

// The number is taken after AddEntry has added the row, so the first entry is INV-1.
void AddEntry(TQBReceivedPayment& payment, double due, double paid) {
    TQBInvoicePayment* entry = payment.AppliedTo.AddEntry();
    entry->AmountDue = Dollars(due);
    entry->Amount = Dollars(paid);
    entry->RefNumber = "INV-" + std::to_string(payment.AppliedTo.GetCount());
}

TEST(PaymentReceiptTest, PagesHoldTwentyNineInvoicesAndAtLeastOne) {
    // The count is divided by 29 and rounded up, with a floor of one page: 29 fit on one, 30 need
    // two, 59 need three, and 0 still gives one.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {29, 1}, {30, 2}, {58, 2}, {59, 3}, {2900, 100}};
    for (const auto& [entries, pages] : cases)
        EXPECT_EQ(ReceiptPageCount(entries), pages) << entries;
}

TEST(PaymentReceiptTest, TotalsShowChangeOrKeptCredit) {
    const struct {
        double Applied;
        bool KeepCredit;
        const char* Caption;
        const char* Change;
    } cases[] = {{120, true, "Credit:", "$20.00"},
                 {120, false, "Change:", "$20.00"},
                 {80, true, "Change:", "$0.00"},
                 {100, true, "Change:", "$0.00"}};
    // The caption changes to Credit when more was paid than due and the excess is kept: 120 - 100
    // leaves 20.00. An underpayment of 80 shows 0.00 and not -20.00, and an exact payment stays at
    // Change even with the credit flag set.
    for (const auto& c : cases) {
        TQBReceivedPayment payment;
        payment.AmountDue = Dollars(100);
        payment.TotalAmount = Dollars(c.Applied);
        payment.KeepAsCredit = c.KeepCredit;
        // The entry is not paid beyond its due, so of 120 it gets 100 and the excess shows in
        // TotalAmount alone.
        AddEntry(payment, 100, std::min(100.0, c.Applied));
        const TReceiptTotals totals = ReceiptTotals(payment);
        EXPECT_EQ(totals.ChangeCaption, c.Caption) << c.Applied << ' ' << c.KeepCredit;
        EXPECT_EQ(totals.Change, c.Change) << c.Applied << ' ' << c.KeepCredit;
        EXPECT_EQ(totals.AmountDue, "$100.00");
        EXPECT_EQ(totals.OtherDue, "");
    }
}

TEST(PaymentReceiptTest, BalanceDueCountsEveryEntryAndOtherDueNeedsACustomerBalance) {
    TQBReceivedPayment payment;
    payment.TotalAmount = Dollars(100);
    payment.AmountDue = Dollars(140);
    AddEntry(payment, 60, 60);
    AddEntry(payment, 30, 30);
    AddEntry(payment, 50, 10);
    // The balance is summed over the entries: 0 + 0 + (50 - 10) = 40.00.
    EXPECT_EQ(ReceiptTotals(payment).BalanceDue, "$40.00");
    EXPECT_EQ(ReceiptTotals(payment).OtherDue, "");
    payment.CustomerBalance = Dollars(300);
    // 300 - 100 applied - 40 still due on these invoices.
    EXPECT_EQ(ReceiptTotals(payment).OtherDue, "$160.00");

    const std::vector<TReceiptRow> rows = ReceiptRows(payment);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Number, "INV-3");
    EXPECT_EQ(rows[2].AmountDue, "$50.00");
    EXPECT_EQ(rows[2].Payment, "$10.00");
    EXPECT_EQ(rows[2].BalanceDue, "$40.00");
}

TEST(PaymentReceiptTest, AppliedToNothingPrintsAZeroBalance) {
    TQBReceivedPayment payment;
    payment.TotalAmount = Dollars(25);
    // With no entries nothing is owed, so the 25.00 received must not turn into a negative
    // balance.
    EXPECT_EQ(ReceiptTotals(payment).BalanceDue, "$0.00");
    EXPECT_TRUE(ReceiptRows(payment).empty());
}

TEST(PaymentReceiptTest, DetailsMaskTheCardNumber) {
    TQBReceivedPayment payment;
    payment.PaymentMethodName = "Visa";
    payment.RefNumber = "R-77";
    payment.Memo = "Deposit";
    EXPECT_EQ(ReceiptDetails(payment), "Payment Method: Visa\r\nReference #: R-77\r\nNotes: Deposit");
    // The card line appears once a number is set, between method and reference. All but the last
    // four digits are replaced one for one, so 16 digits give twelve x and 1111.
    payment.Card.CardNumber = "4111111111111111";
    const std::string details = ReceiptDetails(payment);
    EXPECT_EQ(details, "Payment Method: Visa\r\nxxxxxxxxxxxx1111\r\nReference #: R-77\r\nNotes: Deposit");
    EXPECT_EQ(details.find("4111111111111111"), std::string::npos);
}

TEST(PaymentReceiptTest, AddressLinesAsFarAsGiven) {
    // Empty parts take their separators with them: the comma needs a city with something after it,
    // and blank lines are dropped. Line1 is printed on request. The last row shows that neither
    // Line4 nor the country is printed.
    const struct {
        TibqAddress Address;
        bool WithLine1;
        const char* Text;
    } cases[] = {
        {{"Pat Doe", "12 Elm St", "", "", "Springfield", "IL", "62701", ""},
         true,
         "Pat Doe\r\n12 Elm St\r\nSpringfield, IL 62701"},
        {{"Pat Doe", "12 Elm St", "Suite 4", "", "Springfield", "IL", "62701", ""},
         false,
         "12 Elm St\r\nSuite 4\r\nSpringfield, IL 62701"},
        {{"", "", "", "", "Springfield", "", "", ""}, false, "Springfield"},
        {{"", "", "", "", "", "IL", "62701", ""}, false, "IL 62701"},
        {{"", "", "", "", "", "", "62701", ""}, false, "62701"},
        {{"", "", "", "Line four", "", "", "", "USA"}, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAddressLines(c.Address, c.WithLine1), c.Text) << c.Text;
}

TEST(PaymentReceiptTest, CompanyAndCustomerBlocks) {
    TibqCompany company;
    company.Phone = "2175550150";
    company.Fax = "2175550159";
    company.WebSite = "www.example.com";
    // Ten digits are grouped 3-3-4. Clearing the fax and the web site below must also remove the
    // Fax label and the line break.
    EXPECT_EQ(CompanyAddressBlock(company), "217-555-0150        Fax: 217-555-0159\r\nwww.example.com");
    company.Fax.clear();
    company.WebSite.clear();
    EXPECT_EQ(CompanyAddressBlock(company), "217-555-0150");

    TibqCustomer customer;
    customer.Phone = "2175550111";
    // Unlike the company's fax, an empty alternate phone keeps its label, so the text ends right
    // after the colon and a space.
    EXPECT_EQ(CustomerAddressBlock(customer), "Phone: 217-555-0111\r\nAlt. Phone: ");
}

} // namespace
} // namespace torvane::test
