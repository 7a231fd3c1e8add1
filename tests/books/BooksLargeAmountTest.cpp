// An amount beyond 32 bits of cents (99,999,999.99) written through the kit
// to the package, read back by the kit and the raw queries, and shown by the
// printed invoice as it was entered.
#include <gtest/gtest.h>

#include <string>

#include "sales/core/PrintedPageContent.h"
#include "sales/core/QBValues.h"
#include "sales/core/ibqCustomer.h"
#include "sales/core/ibqInvoice.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBTransactions.h"
#include "tests/books/BooksSampleListIds.h"
#include "tests/books/BooksTestSupport.h"

namespace torvane::test {
namespace {

// Sends amounts about 4.7 times what a signed 32-bit count of cents can hold (2,147,483,647, or
// 21,474,836.47) through writing, reading and printing. One customer and one invoice are written
// over the local connection. The loop then reads the same records by their ids over the local and
// the remote connection and fills a printed page from what it read, so a value cut short on the
// way shows up as a wrong figure.
constexpr TCents kLargest = 9'999'999'999; // 99,999,999.99

class BooksLargeAmount : public BooksTest {};

TEST_F(BooksLargeAmount, AnAmountBeyond32BitsRoundTripsThroughKitPackageAndPrint) {
    TibqCustomer customer;
    customer.QBConnectionString = LocalConnection();
    customer.CustomerName = "Fleet Owner";
    // Not taxable, here and on the invoice, so no tax is added and the subtotal and balance must
    // equal the line's amount exactly.
    customer.TaxCodeId = kNotTaxable;
    customer.CreditLimit = kLargest;
    // Has to come before the invoice, which refers to the customer by the id that this call fills
    // in.
    customer.Add();

    const TibqInvoice written =
        AddOneLineInvoice(LocalConnection(), customer.CustomerId, kLabor, kLargest, kNotTaxable);
    ASSERT_FALSE(written.TxnId().empty());

    for (const std::string& connection : {LocalConnection(), RemoteConnection()}) {
        SCOPED_TRACE(connection.substr(0, 20));
        TibqInvoice read;
        read.QBConnectionString = connection;
        read.GetByTxnId(written.TxnId());
        ASSERT_EQ(read.ItemCount(), 1);
        EXPECT_EQ(read.Item(0).ItemRate, kLargest);
        EXPECT_EQ(read.Item(0).ItemAmount, kLargest);
        EXPECT_EQ(read.Subtotal, kLargest);
        EXPECT_EQ(read.SalesTaxTotal, 0);
        EXPECT_EQ(read.BalanceRemaining, kLargest);

        TibqCustomer owner;
        owner.QBConnectionString = connection;
        owner.GetByListId(customer.CustomerId);
        // The customer is new, so this one unpaid invoice makes up the whole balance.
        EXPECT_EQ(owner.Balance, kLargest);
        EXPECT_EQ(owner.CreditLimit, kLargest);

        TQBConnection raw;
        raw.SetConnectionString(connection);
        TQBTransactionList transactions;
        transactions.SetConnection(&raw);
        transactions.Populate(0, "Fleet Owner", 0, 0, "");
        ASSERT_EQ(transactions.GetCount(), 1);
        // The transaction list holds currency values rather than plain cents, so the expected
        // amount is converted first.
        EXPECT_EQ(transactions.GetItem(0)->Amount, CurrencyOfCents(kLargest));

        TPrintedPage page;
        page.Kind = TPrintPageKind::Invoice;
        FillDocumentPart(page, 0, read, owner);
        FillInvoiceAmounts(page, read, nullptr, true);
        ASSERT_EQ(page.Lines.size(), 1u);
        // Line figures are printed with thousands separators and no currency sign, while the
        // totals below have the sign and no separators.
        EXPECT_EQ(page.Lines[0].Rate, "99,999,999.99");
        EXPECT_EQ(page.Lines[0].Amount, "99,999,999.99");
        EXPECT_EQ(page.Subtotal, "$99999999.99");
        EXPECT_EQ(page.Total, "$99999999.99");
        ASSERT_TRUE(page.Payment.has_value());
        EXPECT_EQ(page.Payment->Balance, "$99999999.99");
    }
}

} // namespace
} // namespace torvane::test
