/*
 * Adds up what one transaction asks of an item, compares it with the stock not yet promised to
 * sales orders, and words the warning. FindStockShortage gives the figures that the two text
 * functions print.
 */
#include "sales/core/StockShortage.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "sales/core/LineItemAmounts.h"

namespace torvane {

std::optional<TStockShortage> FindStockShortage(std::string_view itemId, int64_t onHand, int64_t onSalesOrders,
                                                const std::vector<TStockLine>& lines, int row,
                                                std::optional<double> quantity) {
    const std::string id(itemId);
    const bool rowExists = row >= 0 && row < static_cast<int>(lines.size());
    // Each row is rounded by itself before adding, so 2.5 counts as 2 and 3.5 as 4.
    int64_t requested = RoundHalfEven(quantity ? *quantity : rowExists ? lines[static_cast<size_t>(row)].Quantity : 0);
    for (int at = 0; at < static_cast<int>(lines.size()); ++at) {
        const auto& line = lines[static_cast<size_t>(at)];
        if (at != row && SameTextAscii(line.ItemId, id))
            requested += RoundHalfEven(line.Quantity);
    }
    // With 10 on hand and 4 on sales orders, a request of 6 leaves 0 and suffices, while 7 is
    // short.
    if (onHand - onSalesOrders - requested >= 0)
        return std::nullopt;
    // Available is clamped for display: 3 on hand with 5 on orders shows 0, not -2.
    return TStockShortage{requested, onHand, onSalesOrders, std::max<int64_t>(0, onHand - onSalesOrders)};
}

std::string StockShortageContent(const TStockShortage& shortage, std::string_view itemName) {
    return "You don't have sufficient quantity available to sell " + std::to_string(shortage.Requested) +
           " of the item:\r\n" + std::string(itemName);
}

std::string StockShortageDetails(const TStockShortage& shortage) {
    return "Quantity on hand: " + std::to_string(shortage.OnHand) +
           "\r\nQuantity on other Work Orders: " + std::to_string(shortage.OnSalesOrders) +
           "\r\nQuantity available: " + std::to_string(shortage.Available);
}

} // namespace torvane
