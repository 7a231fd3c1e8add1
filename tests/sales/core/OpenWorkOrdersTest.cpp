// Only open work orders are offered for lookup, as rows, and the chosen one
// is handed back as a document.
#include <gtest/gtest.h>

#include "sales/core/OpenWorkOrders.h"
#include "sales/core/ibqSalesOrder.h"

namespace torvane {
namespace {

// Either flag alone is enough to leave an order out.
TEST(OpenWorkOrdersTest, LeavesOutInvoicedAndClosedOrdersInListOrder) {
    TQBSalesOrderList orders;
    struct {
        bool invoiced;
        bool closed;
    } const flags[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
    // All four combinations of the flags appear, with an open order at each end, so the result
    // must be the orders at positions 0 and 4, in that order.
    for (const auto& f : flags) {
        auto* order = orders.Add();
        order->IsFullyInvoiced = f.invoiced;
        order->IsManuallyClosed = f.closed;
    }
    const auto open = OpenWorkOrders(orders);
    // Stops the test here on a wrong size, because the next lines index into the result.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], orders.GetItem(0));
    EXPECT_EQ(open[1], orders.GetItem(4));
    EXPECT_TRUE(OpenWorkOrders(TQBSalesOrderList()).empty());
}

TEST(OpenWorkOrdersTest, TheOpenOrdersRowsAndTheChosenOrder) {
    TQBSalesOrderList orders;
    struct {
        const char* Ret;
        bool Invoiced;
    } const held[] = {
        {"<SalesOrderRet><TxnID>S1</TxnID><RefNumber>1</RefNumber><Subtotal>10.00</Subtotal></SalesOrderRet>", false},
        {"<SalesOrderRet><TxnID>S2</TxnID><RefNumber>2</RefNumber></SalesOrderRet>", true},
        {"<SalesOrderRet><TxnID>S3</TxnID><RefNumber>3</RefNumber><SalesOrderLineRet><ItemRef><ListID>A</ListID>"
         "</ItemRef></SalesOrderLineRet></SalesOrderRet>",
         false},
    };
    for (const auto& entry : held) {
        TibqSalesOrder* order = orders.Add();
        order->SetQBResponseAggregate(entry.Ret);
        // Set after the aggregate is read, so the case's own flag stands whatever the reading left
        // there.
        order->IsFullyInvoiced = entry.Invoiced;
    }
    const std::vector<TTransactionRow> rows = OpenWorkOrderRows(orders);
    // S2 is invoiced, so S3 moves up to the second row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].WorkOrderId, "S1");
    // The subtotal of 10.00 in the answer becomes 1000 cents.
    EXPECT_EQ(rows[0].TotalCents, 1000);
    EXPECT_EQ(rows[0].FullyInvoiced, false);
    EXPECT_EQ(rows[1].RefNumber, "3");
    EXPECT_TRUE(OpenWorkOrderRows(TQBSalesOrderList()).empty());

    // The order is picked by its transaction id, not by its row, so the gap left by S2 does not
    // matter. Its single SalesOrderLineRet becomes the document's single line.
    const auto chosen = WorkOrderDocument(orders, "S3");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->Kind, TTransactionKind::WorkOrder);
    EXPECT_EQ(chosen->RefNumber, "3");
    EXPECT_EQ(chosen->Lines.size(), 1u);
    // An unknown id and an empty one both give no document, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(WorkOrderDocument(orders, "S9").has_value());
    EXPECT_FALSE(WorkOrderDocument(orders, "").has_value());
}

} // namespace
} // namespace torvane
