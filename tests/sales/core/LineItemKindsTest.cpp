// What a line may do with an item, by the item's kind.
#include <gtest/gtest.h>

#include "sales/core/LineItemKinds.h"

namespace torvane {
namespace {

TEST(LineItemKindsTest, KindsDecidePercentQuantityStockAndGroups) {
    struct {
        const char* kind;
        bool inventoryPart, quantifiable, stock, group;
    } const cases[] = {
        {"Inventory Part", true, true, true, false},
        {"Service", false, true, false, false},
        {"Non-inventory Part", false, true, false, false},
        {"Other Charge", false, true, false, false},
        {"Sales Tax", false, false, false, false},
        {"Item Group", false, true, true, true},
        {"Discount", false, true, true, false},
        // An unknown kind is read as an inventory part, as the kit's tag lookup does.
        {"Unknown", true, true, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInventoryPartKind(c.kind), c.inventoryPart) << c.kind;
        EXPECT_EQ(IsQuantifiableKind(c.kind), c.quantifiable) << c.kind;
        EXPECT_EQ(IsStockKind(c.kind), c.stock) << c.kind;
        EXPECT_EQ(IsGroupKind(c.kind), c.group) << c.kind;
    }
}

} // namespace
} // namespace torvane
