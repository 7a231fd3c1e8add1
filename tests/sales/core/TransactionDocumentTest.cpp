// A work order, estimate or invoice as the plain values the header shows,
// read from the kit's answers; the work-order search by number; and the
// transactions list's row of a document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sales/core/TransactionDocument.h"
#include "sales/core/TransactionRows.h"
#include "sales/core/ibqErrors.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/ibqSalesOrder.h"
#include "tests/sales/core/RecordingPackage.h"

namespace torvane {
namespace {

using test::kRecordedConnection;

// Shared by the document, search and row tests, so a changed value here moves expectations in each
// of them. It carries no applied amount and no remaining balance, and its subtotal and tax add up
// to 321.75.
const std::string kOrderRet =
    "<SalesOrderRet><TxnID>S1</TxnID><EditSequence>40</EditSequence><CustomerRef><ListID>C1</ListID>"
    "<FullName>Smith &amp; Sons</FullName></CustomerRef><ClassRef><ListID>K1</ListID><FullName>Audio</FullName>"
    "</ClassRef><TxnDate>2026-03-02</TxnDate><RefNumber>6001</RefNumber><BillAddress><Addr1>Smith</Addr1>"
    "<Addr2>1 Main St</Addr2><City>Springfield</City></BillAddress><TermsRef><ListID>T1</ListID>"
    "<FullName>Net 30</FullName></TermsRef><ShipDate>2026-03-09</ShipDate><Subtotal>300.00</Subtotal>"
    "<ItemSalesTaxRef><ListID>X9</ListID><FullName>State</FullName></ItemSalesTaxRef>"
    "<SalesTaxTotal>21.75</SalesTaxTotal><Memo>Rear camera</Memo><CustomerMsgRef><ListID>M1</ListID>"
    "<FullName>Thanks</FullName></CustomerMsgRef><CustomerSalesTaxCodeRef><ListID>X1</ListID>"
    "<FullName>Tax</FullName></CustomerSalesTaxCodeRef><SalesOrderLineRet><ItemRef><ListID>A</ListID>"
    "<FullName>Amp</FullName></ItemRef><Quantity>2</Quantity><Rate>150.00</Rate><Amount>300.00</Amount>"
    "<PriceLevelRef><ListID>P1</ListID><FullName>Fleet</FullName></PriceLevelRef></SalesOrderLineRet>"
    "</SalesOrderRet>";

TEST(TransactionDocumentTest, AWorkOrderReadFromItsAnswer) {
    const TTransactionDocument order = TransactionDocumentOfAggregate(TTransactionKind::WorkOrder, kOrderRet);
    EXPECT_EQ(order.Kind, TTransactionKind::WorkOrder);
    EXPECT_EQ(order.TxnId, "S1");
    EXPECT_EQ(order.RefNumber, "6001");
    EXPECT_EQ(order.CustomerId, "C1");
    // The answer holds "&amp;"; the plain value is the decoded text, ready to show.
    EXPECT_EQ(order.CustomerName, "Smith & Sons");
    EXPECT_EQ(order.ClassId, "K1");
    EXPECT_EQ(order.ClassName, "Audio");
    // Two tax references stand in the answer and are easily swapped: the customer's tax code, X1,
    // lands here, while the tax item, X9, lands in TaxItemId.
    EXPECT_EQ(order.CustomerSalesTaxId, "X1");
    EXPECT_EQ(order.CustomerSalesTaxName, "Tax");
    EXPECT_EQ(order.TermsName, "Net 30");
    EXPECT_EQ(order.TaxItemId, "X9");
    EXPECT_EQ(order.CustomerMessageName, "Thanks");
    EXPECT_EQ(order.TransactionDate, "2026-03-02");
    EXPECT_EQ(order.ShipDate, "2026-03-09");
    EXPECT_EQ(order.Memo, "Rear camera");
    // The billing address stays as markup instead of being split into fields, which is why the
    // check searches for an element.
    EXPECT_NE(order.BillingAddress.find("<City>Springfield</City>"), std::string::npos);
    EXPECT_EQ(order.SubtotalCents, 30000);
    EXPECT_EQ(order.SalesTaxTotalCents, 2175);
    // An amount element that is absent reads as zero rather than failing.
    EXPECT_EQ(order.AppliedCents, 0);
    ASSERT_EQ(order.Lines.size(), 1u);
    EXPECT_EQ(order.Lines[0].ItemName, "Amp");
    EXPECT_EQ(order.Lines[0].Quantity, 2.0);
    EXPECT_EQ(order.Lines[0].PriceLevelName, "Fleet");
}

TEST(TransactionDocumentTest, EmptyPartialAndLargeDocuments) {
    struct {
        TTransactionKind Kind;
        std::string Aggregate;
        // Expected amounts in cents. The sign is kept as it was read: the payment of -1500000.25
        // gives -150000025, and adding it to the subtotal 999999999 leaves the balance 849999974.
        std::int64_t Subtotal, Applied, Balance;
        std::size_t Lines;
    } const cases[] = {
        // Nothing at all: every value empty.
        {TTransactionKind::Estimate, "", 0, 0, 0, 0},
        // Only an id: the optional fields stay empty.
        {TTransactionKind::Invoice, "<InvoiceRet><TxnID>I1</TxnID></InvoiceRet>", 0, 0, 0, 0},
        // An invoice part paid; payments are negative as the package writes them.
        {TTransactionKind::Invoice,
         "<InvoiceRet><TxnID>I2</TxnID><Subtotal>9999999.99</Subtotal><AppliedAmount>-1500000.25</AppliedAmount>"
         "<BalanceRemaining>8499999.74</BalanceRemaining><InvoiceLineRet><ItemRef><ListID>A</ListID></ItemRef>"
         "</InvoiceLineRet></InvoiceRet>",
         999999999, -150000025, 849999974, 1},
    };
    for (const auto& entry : cases) {
        const TTransactionDocument document = TransactionDocumentOfAggregate(entry.Kind, entry.Aggregate);
        EXPECT_EQ(document.Kind, entry.Kind);
        EXPECT_EQ(document.SubtotalCents, entry.Subtotal) << entry.Aggregate;
        EXPECT_EQ(document.AppliedCents, entry.Applied) << entry.Aggregate;
        EXPECT_EQ(document.BalanceRemainingCents, entry.Balance) << entry.Aggregate;
        EXPECT_EQ(document.Lines.size(), entry.Lines) << entry.Aggregate;
        // None of the cases names a customer, class or ship date, so these must come back as empty
        // text whatever the kind.
        EXPECT_EQ(document.CustomerName, "");
        EXPECT_EQ(document.ClassName, "");
        EXPECT_EQ(document.ShipDate, "");
    }
    // Empty text is an empty document, but an element that is never closed is an error, so a
    // damaged answer cannot pass for a blank document.
    EXPECT_THROW(TransactionDocumentOfAggregate(TTransactionKind::WorkOrder, "<SalesOrderRet>"), EIBizQB);
}

// The registration is global to the process, so it is undone after each test. GoogleTest builds a
// new fixture object per test, which gives each one a package with no recorded requests.
class WorkOrderSearch : public ::testing::Test {
protected:
    void SetUp() override { RegisterQBLocalPackage(package_); }
    void TearDown() override { RegisterQBLocalPackage(nullptr); }
    std::shared_ptr<test::TRecordingPackage> package_ = std::make_shared<test::TRecordingPackage>();
};

TEST_F(WorkOrderSearch, ANumberFindsTheFirstOrderOrNothing) {
    package_->answer = test::Answer("SalesOrderQueryRs", kOrderRet);
    const auto found = FindWorkOrderByNumber(kRecordedConnection, "6001");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->TxnId, "S1");
    // The package keeps adding to its list, so the count of one holds only before the searches
    // below.
    ASSERT_EQ(package_->requests.size(), 1u);
    EXPECT_NE(package_->requests[0].find("<RefNumber>6001</RefNumber>"), std::string::npos) << package_->requests[0];
    EXPECT_NE(package_->requests[0].find("version=\"2.1\""), std::string::npos) << package_->requests[0];

    // A successful answer without an order gives an empty optional.
    package_->answer = test::Answer("SalesOrderQueryRs", "");
    EXPECT_FALSE(FindWorkOrderByNumber(kRecordedConnection, "6002").has_value());
    // A search that fails finds nothing.
    package_->answer = "not an answer";
    // The answer is not XML at all, yet no exception reaches the caller. An empty result therefore
    // means either that no such order exists or that the search failed.
    EXPECT_FALSE(FindWorkOrderByNumber(kRecordedConnection, "6003").has_value());
}

TEST(TransactionRowTest, ARowFromADocumentLeavesUnreadableDatesAndAddressesEmpty) {
    TibqSalesOrder order;
    order.SetQBResponseAggregate(kOrderRet);
    const TTransactionRow row = TransactionRowOf(order);
    EXPECT_EQ(row.Type, kWorkOrderTypeText);
    EXPECT_EQ(row.WorkOrderId, "S1");
    EXPECT_GT(row.TransactionDate, 0);
    // The total is the subtotal plus the tax, 30000 + 2175. With nothing applied, the open balance
    // is the same.
    EXPECT_EQ(row.TotalCents, 32175);
    EXPECT_EQ(row.OpenBalanceCents, 32175);
    // The row's first address line is taken from Addr2; Addr1 holds "Smith", the name, and is not
    // shown as the street.
    EXPECT_EQ(row.Billing.Address1, "1 Main St");
    EXPECT_EQ(row.Billing.City, "Springfield");

    // The order read above is spoiled field by field, so everything not touched here keeps its
    // good value.
    order.TransactionDate = "the second of March";
    order.ShipDate = "";
    order.BillingAddress = "<Addr1>unclosed";
    const TTransactionRow odd = TransactionRowOf(order);
    // An unreadable date and an empty one both become 0, so one bad field does not cost the list
    // its row.
    EXPECT_EQ(odd.TransactionDate, 0);
    EXPECT_EQ(odd.ShipDate, 0);
    EXPECT_EQ(odd.Billing.Address1, "");
    // The markup breaks in Addr1, and the whole address is given up, not just that line.
    EXPECT_EQ(odd.Billing.City, "");
    // The rest of the row still comes through after the bad fields.
    EXPECT_EQ(odd.RefNumber, "6001");
}

} // namespace
} // namespace torvane
