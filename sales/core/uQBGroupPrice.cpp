/*
 * Prices a group in one forward pass over its lines, summing in Currency's raw unit; a percentage
 * line depends on the fixed-price line before it, so the order of the lines changes the result.
 */
#include "uQBGroupPrice.h"

#include <cmath>

#include "sales/core/uQBInventory.h"

namespace torvane {

Currency GroupPrice(const TQBInventoryGroup& group, const TQBInventoryItemList& items) {
    // Currency's raw unit is a hundredth of a cent.
    std::int64_t total = 0;
    std::int64_t lastFixed = 0;
    for (std::int32_t line = 0; line < group.Lines.GetCount(); ++line) {
        const TQBGroupItem& groupLine = *group.Lines.GetItem(line);
        const std::int32_t at = items.IndexOfListID(groupLine.ItemId);
        if (at < 0)
            continue;
        const TQBInventoryItem& item = *items.GetItem(at);
        if (item.Rate > 0) {
            // After a fixed line of 300000 raw, a rate of 10 adds 30000; lastFixed stays, so a
            // second percentage line uses the same base.
            total += static_cast<std::int64_t>(std::round(item.Rate * static_cast<double>(lastFixed) / 100.0));
        } else {
            // Widened to 64 bits before multiplying: 2 x 1500 cents x 100 = 300000 raw.
            lastFixed = static_cast<std::int64_t>(groupLine.Quantity) * item.Price * 100;
            total += lastFixed;
        }
    }
    return Currency::FromRaw(total);
}

} // namespace torvane
