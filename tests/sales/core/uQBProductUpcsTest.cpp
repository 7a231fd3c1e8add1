// The UPC map over the items' custom fields: blanks around a UPC dropped,
// blank UPCs skipped, UPCs matched without case, a later item winning.
#include <gtest/gtest.h>

#include "sales/core/uQBInventory.h"
#include "sales/core/uQBProductUpcs.h"

namespace torvane::test {
namespace {

void AddItem(TQBInventoryItemList& items, const std::string& id, const std::string& upc) {
    TQBInventoryItem* item = items.AddItem();
    item->ListID = id;
    if (!upc.empty())
        item->CustomFields.emplace_back("upc", upc);
}

TEST(QBProductUpcMapTest, ItemsGiveTrimmedPairsAndALaterItemWins) {
    TQBInventoryItemList items;
    AddItem(items, "A", "  0123 ");
    AddItem(items, "B", "");
    AddItem(items, "C", "   ");
    AddItem(items, "D", "x99");
    AddItem(items, "E", "X99");
    const std::vector<std::pair<std::string, std::string>> expected = {{"A", "0123"}, {"D", "x99"}, {"E", "X99"}};
    EXPECT_EQ(ItemUpcPairs(items), expected);

    TQBProductUpcMap map;
    map.Put("kept", "K");
    map.AddItems(items);
    EXPECT_EQ(map.Find("0123"), "A");
    EXPECT_EQ(map.Find(" 0123"), "");
    EXPECT_EQ(map.Find("x99"), "E");
    EXPECT_EQ(map.Find("KEPT"), "K");
    EXPECT_EQ(map.Find("unknown"), "");
    EXPECT_EQ(map.Size(), 3u);
}

} // namespace
} // namespace torvane::test
