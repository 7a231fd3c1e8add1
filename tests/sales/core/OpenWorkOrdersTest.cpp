// Only open work orders are offered for lookup.
#include <gtest/gtest.h>

#include "sales/core/OpenWorkOrders.h"

namespace torvane {
namespace {

TEST(OpenWorkOrdersTest, LeavesOutInvoicedAndClosedOrdersInListOrder) {
    TQBSalesOrderList orders;
    struct {
        bool invoiced;
        bool closed;
    } const flags[] = {{false, false}, {true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& f : flags) {
        auto* order = orders.Add();
        order->IsFullyInvoiced = f.invoiced;
        order->IsManuallyClosed = f.closed;
    }
    const auto open = OpenWorkOrders(orders);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], orders.GetItem(0));
    EXPECT_EQ(open[1], orders.GetItem(4));
    EXPECT_TRUE(OpenWorkOrders(TQBSalesOrderList()).empty());
}

} // namespace
} // namespace torvane
