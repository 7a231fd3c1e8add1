// An item group's price from its lines: fixed lines, percentage lines of the
// latest fixed line, unknown items.
#include <gtest/gtest.h>

#include "sales/core/uQBGroupPrice.h"
#include "sales/core/uQBInventory.h"

namespace torvane {
namespace {

TEST(GroupPrice, FixedAndPercentageLines) {
    TQBInventoryItemList items;
    // Price is in cents and Rate in percent. A fixed item has rate 0 and a percentage item has
    // price 0.
    const auto add = [&](const char* id, std::int32_t cents, double rate) {
        TQBInventoryItem* item = items.AddItem();
        item->ListID = id;
        item->Price = cents;
        item->Rate = rate;
    };
    add("TEN", 1000, 0);
    add("PCT10", 0, 10);
    add("PCT15", 0, 15);
    add("CENTS33", 33, 0);
    add("FIVE", 500, 0);
    struct TCase {
        const char* Name;
        std::vector<std::pair<const char*, std::int32_t>> Lines;
        std::int64_t Raw; // ten-thousandths
    };
    // Raw keeps fractions of a cent: 3 x 0.33 is 9900, 15 % of that is 1485, together 11385. In
    // the fourth case 10 % applies to FIVE alone, so 100000 + 50000 + 5000 gives 155000. The first
    // case also looks up "pct10" for the item "PCT10", so ids match without case.
    const std::vector<TCase> cases = {
        {"2 x 10.00 and 10 %", {{"TEN", 2}, {"pct10", 1}}, 220000},
        {"a percentage before any fixed line adds nothing", {{"PCT10", 1}, {"FIVE", 1}}, 50000},
        {"15 % of 3 x 0.33 adds 0.1485", {{"CENTS33", 3}, {"PCT15", 1}}, 11385},
        {"the percentage follows the latest fixed line", {{"TEN", 1}, {"FIVE", 1}, {"PCT10", 1}}, 155000},
        {"unknown items add nothing", {{"NONE", 4}, {"FIVE", 2}}, 100000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQBInventoryGroup group;
        for (const auto& [id, quantity] : c.Lines) {
            TQBGroupItem* line = group.Lines.Add();
            line->ItemId = id;
            line->Quantity = quantity;
        }
        // Compares the raw value, so a result rounded to cents would fail the 11385 case.
        EXPECT_EQ(GroupPrice(group, items).Value, c.Raw);
    }
}

} // namespace
} // namespace torvane
