#pragma once
// Whether the lines of one transaction ask for more of a stock item than is
// available, and the texts of the warning.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

// One grid row as the stock check sees it (an empty quantity counts as 0).
struct TStockLine {
    std::string ItemId;
    double Quantity = 0;
};

struct TStockShortage {
    int64_t Requested = 0;
    int64_t OnHand = 0;
    int64_t OnSalesOrders = 0;
    int64_t Available = 0; // on hand less on sales orders, never below 0
};

// The requested quantity is `quantity` (the row's own when not given) plus
// the quantities of every other row of the same item id (compared without
// case), each taken as a whole number, halves to even. A row outside the
// lines (the window resolves its focused row first) counts every line besides
// `quantity`. Nothing when the item suffices.
std::optional<TStockShortage> FindStockShortage(std::string_view itemId, int64_t onHand, int64_t onSalesOrders,
                                                const std::vector<TStockLine>& lines, int row,
                                                std::optional<double> quantity);

// "You don't have sufficient quantity available to sell ..." with the item.
std::string StockShortageContent(const TStockShortage& shortage, std::string_view itemName);
// The three quantities shown as the warning's details.
std::string StockShortageDetails(const TStockShortage& shortage);

} // namespace torvane
