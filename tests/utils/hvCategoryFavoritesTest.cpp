// The category favourites' registry form: named strings in list order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Registry.h"
#include "tests/support/TestHome.h"
#include "utils/hvCategoryFavorites.h"

namespace torvane::test {
namespace {

TEST(CategoryFavorites, StoredAsNamedStringsInListOrder) {
    TestHome home;
    const std::string key = "Software\\Brenmoor, Inc.\\Torvane\\FavoriteCategories\\VehicleCategories\\";
    {
        TRegistry registry(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey("\\" + key, true));
        // Of these three values only Stale loads: the empty string and the integer are passed
        // over, so the count below is 1.
        registry.WriteString("Stale", "AC;1");
        registry.WriteString("Empty", "");
        registry.WriteInteger("Number", 5);
    }
    ThvCategoryFavoriteList list;
    list.SetKey(key);
    list.Load();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->Name, "Stale");
    EXPECT_EQ(list.Items(0)->Code, "AC;1");
    // Names are found without regard to case.
    EXPECT_NE(list.FindName("STALE"), nullptr);

    // Clear drops the loaded item from memory, so Save must take its value out of the key too.
    // Stale, Empty and Number are all gone afterwards, and Speakers stays before Documents
    // although it sorts after it: the order is the list's own.
    list.Clear();
    for (const auto& [name, code] : {std::pair{"Speakers", "AC;22"}, {"Documents", "DS"}}) {
        ThvCategoryFavorite* favorite = list.Add();
        favorite->Name = name;
        favorite->Code = code;
    }
    list.Save();
    TRegistry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\" + key, false));
    EXPECT_EQ(registry.GetValueNames(), (std::vector<std::string>{"Speakers", "Documents"}));
    EXPECT_EQ(registry.ReadString("Documents"), "DS");

    ThvCategoryFavoriteList missing;
    missing.SetKey("Software\\Brenmoor, Inc.\\Torvane\\FavoriteCategories\\None\\");
    // Loading from a key that does not exist gives an empty list and must not create the key.
    missing.Load();
    EXPECT_EQ(missing.Count(), 0);
    EXPECT_FALSE(registry.KeyExists("\\Software\\Brenmoor, Inc.\\Torvane\\FavoriteCategories\\None"));
}

} // namespace
} // namespace torvane::test
