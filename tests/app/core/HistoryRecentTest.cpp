// History, recent vehicles and the favourites list of the application data
// module, and the favourites list's registry form, without any window.
#include <gtest/gtest.h>

#include "CoreSelectionFixture.h"
#include "guide/core/hvVehicleFavorites.h"
#include "platform/Registry.h"
#include "utils/kbxHistory.h"

namespace torvane::test {
namespace {

// Drives the application data module through vehicle selections and checks what it remembers, then
// checks how the favourites list is read from and written to the registry. The history is a back
// and forward list with a current position, while the recent list holds one entry for each title,
// oldest first. Both are fed by the same calls, so the tests compare them side by side. The
// favourites test works on list objects of its own and needs no selection.
class HistoryRecentTest : public CoreSelectionFixture {
protected:
    std::vector<std::string> RecentTitles() {
        std::vector<std::string> titles;
        for (const TRecentVehicle& vehicle : Data().VehicleHistory().RecentVehicles())
            titles.push_back(vehicle.Title);
        return titles;
    }
    // Reads the favourites key straight from the registry, so that what Save() wrote is checked
    // without the list's own Load(). A key that can't be opened gives the same empty result as a
    // key without values.
    static std::vector<std::pair<std::string, std::int32_t>> StoredFavorites() {
        std::vector<std::pair<std::string, std::int32_t>> values;
        TRegistry registry(HKEY_CURRENT_USER);
        if (!registry.OpenKey(std::string("\\") + kFavoritesKey, false))
            return values;
        for (const std::string& name : registry.GetValueNames())
            values.emplace_back(name, registry.ReadInteger(name));
        return values;
    }
};

const std::string kF150 = "2004 Ford F150 Crew Cab Pickup Lariat";
const std::string kMustang = "2012 Ford Mustang Coupe GT";

TEST_F(HistoryRecentTest, SelectionsBuildHistoryAndRecentList) {
    TApplicationData& data = Data();
    data.SelectVehicle(409);
    data.SelectVehicle(917);
    data.SelectVehicle(409);
    TkbxHistory* history = data.VehicleHistory().GetHistory();
    // A vehicle may stand in the history more than once: the second 409 becomes item 2. The recent
    // list instead moves its entry to the end, which leaves 917 before 409.
    ASSERT_EQ(history->Count(), 3);
    EXPECT_EQ(history->ItemIndex(), 2);
    EXPECT_EQ(history->Items(0)->Caption(), kF150);
    EXPECT_EQ(history->Items(1)->Data(), 917);
    EXPECT_EQ(RecentTitles(), (std::vector<std::string>{kMustang, kF150}));

    // Back to the Mustang: the history keeps its items, the recent list
    // moves the Mustang to the end.
    history->GoBack();
    // GoBack() only moves the position to item 1. Selecting the vehicle found there matches the
    // current item, so nothing is added or cut off.
    data.SelectVehicle(static_cast<std::int32_t>(history->Items(history->ItemIndex())->Data()));
    EXPECT_EQ(history->Count(), 3);
    EXPECT_EQ(history->ItemIndex(), 1);
    EXPECT_EQ(RecentTitles(), (std::vector<std::string>{kF150, kMustang}));
    // A new vehicle from there drops the entries after the current one.
    data.SelectVehicle(4367);
    EXPECT_EQ(history->Count(), 3);
    EXPECT_EQ(history->Items(2)->Data(), 4367);
}

TEST_F(HistoryRecentTest, RecentListKeepsTwentyTitlesWithoutCase) {
    TApplicationData& data = Data();
    for (int i = 1; i <= 21; ++i)
        data.VehicleHistory().AddToHistory(i, "Vehicle " + std::to_string(i));
    ASSERT_EQ(data.VehicleHistory().RecentVehicles().size(), 20u);
    EXPECT_EQ(data.VehicleHistory().RecentVehicles().front().Title, "Vehicle 2");
    EXPECT_EQ(data.VehicleHistory().RecentVehicles().back().VehicleId, 21);
    // Two vehicles with one title share an entry; the later id wins.
    EXPECT_EQ(data.VehicleHistory().AddToHistory(500, "VEHICLE 5"), 21);
    ASSERT_EQ(data.VehicleHistory().RecentVehicles().size(), 20u);
    EXPECT_EQ(data.VehicleHistory().RecentVehicles().back().Title, "VEHICLE 5");
    EXPECT_EQ(data.VehicleHistory().RecentVehicles().back().VehicleId, 500);
    // The current history item's vehicle adds no item.
    EXPECT_EQ(data.VehicleHistory().AddToHistory(500, "Vehicle 500"), -1);
    // 21 items from the loop and one for 500 make 22: the history isn't held to the limit of 20.
    EXPECT_EQ(data.VehicleHistory().GetHistory()->Count(), 22);
}

TEST_F(HistoryRecentTest, RecentListSurvivesTheRunInOrder) {
    Data().SelectVehicle(917);
    Data().SelectVehicle(409);
    FreeData();
    EXPECT_EQ(RecentTitles(), (std::vector<std::string>{kMustang, kF150}));
    EXPECT_EQ(Data().VehicleHistory().RecentVehicles().front().VehicleId, 917);
}

TEST_F(HistoryRecentTest, FavoriteListRegistryForm) {
    {
        TRegistry registry(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(std::string("\\") + kFavoritesKey, true));
        registry.WriteInteger("F150", 409);
        registry.WriteString("Text value", "917");
        registry.WriteInteger("Zero", 0);
        registry.WriteInteger("Mustang", 917);
    }
    ThvVehicleFavoriteList list;
    list.SetKeyPath(kFavoritesKey);
    list.Load();
    // Only integers other than zero count as favourites: of the four values written, the text and
    // the zero are skipped.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0)->Name(), "F150");
    EXPECT_EQ(list.GetItem(1)->VehicleId(), 917);
    EXPECT_EQ(list.IndexOfVehicleId(917), 1);
    EXPECT_EQ(list.IndexOfVehicleId(1), -1);
    list.GetItem(0)->SetName("Lariat");
    list.Remove(list.GetItem(1));
    list.Save();
    // Save() rewrites the key as a whole: the old name, the removed entry and the two skipped
    // values are all gone.
    EXPECT_EQ(StoredFavorites(), (std::vector<std::pair<std::string, std::int32_t>>{{"Lariat", 409}}));
    list.Clear();
    list.Save();
    TRegistry registry(HKEY_CURRENT_USER);
    // Opened without leave to create it, which shows that saving an empty list keeps the key and
    // removes only its values.
    ASSERT_TRUE(registry.OpenKey(std::string("\\") + kFavoritesKey, false));
    EXPECT_TRUE(registry.GetValueNames().empty());
    // A missing key reads as no favourites.
    ThvVehicleFavoriteList other;
    other.SetKeyPath("Software\\Brenmoor, Inc.\\Torvane\\NoFavorites\\");
    other.Load();
    EXPECT_EQ(other.Count(), 0);
}

} // namespace
} // namespace torvane::test
