// The stock check over the lines of one transaction.
#include <gtest/gtest.h>

#include "sales/core/StockShortage.h"

namespace torvane {
namespace {

TEST(StockShortageTest, LinesOfOneItemAddUp) {
    const std::vector<TStockLine> lines = {{"80000-1", 3}, {"OTHER", 9}, {"80000-1", 4}};
    const auto shortage = FindStockShortage("80000-1", 5, 1, lines, 2, std::nullopt);
    ASSERT_TRUE(shortage);
    EXPECT_EQ(StockShortageContent(*shortage, "Amp 400"),
              "You don't have sufficient quantity available to sell 7 of the item:\r\nAmp 400");
    EXPECT_EQ(StockShortageDetails(*shortage),
              "Quantity on hand: 5\r\nQuantity on other Work Orders: 1\r\nQuantity available: 4");
}

TEST(StockShortageTest, RequestedQuantities) {
    const std::vector<TStockLine> lines = {{"a1", 2.5}, {"A1", 3.5}, {"b", 50}};
    struct {
        int row;
        std::optional<double> entered;
        int64_t onHand;
        int64_t onSalesOrders;
        std::optional<int64_t> requested; // empty: no shortage
        int64_t available;
    } const cases[] = {
        {0, std::nullopt, 6, 0, std::nullopt, 0}, // 2 + 4, halves to even: enough
        {0, std::nullopt, 5, 0, 6, 5},
        {0, 10.0, 10, 0, 14, 10},      // the entered quantity replaces the row's
        {-1, 1.0, 5, 0, 7, 5},         // no row of its own: every line counts
        {1, std::nullopt, 2, 5, 6, 0}, // available never below 0
    };
    for (const auto& c : cases) {
        const auto shortage = FindStockShortage("a1", c.onHand, c.onSalesOrders, lines, c.row, c.entered);
        ASSERT_EQ(shortage.has_value(), c.requested.has_value()) << "row " << c.row;
        if (shortage) {
            EXPECT_EQ(shortage->Requested, *c.requested) << "row " << c.row;
            EXPECT_EQ(shortage->Available, c.available) << "row " << c.row;
        }
    }
}

} // namespace
} // namespace torvane
