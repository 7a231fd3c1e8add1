// History, recent vehicles and favourites of the application data module,
// and the favourites list's registry form.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "SelectionFixture.h"
#include "guide/core/hvVehicleFavorites.h"
#include "guide/fAddFavorite.h"
#include "platform/Registry.h"
#include "utils/kbxHistory.h"

namespace torvane::test {
namespace {

// Most of these tests work on the module's lists through Data() and then read the registry with a
// TRegistry of their own, so what they compare is what was stored and not what the module still
// holds in memory.
class HistoryFavoritesTest : public SelectionFixture {
protected:
    // The name asked in the "Add Favorite" dialog (answered by the test's hook).
    static bool AskName(std::string& name) { return AskFavoriteNameInDialog(name); }
    std::vector<std::string> RecentTitles() {
        std::vector<std::string> titles;
        for (const TRecentVehicle& vehicle : Data().VehicleHistory().RecentVehicles())
            titles.push_back(vehicle.Title);
        return titles;
    }
    // Each value of the key is one favourite: the value's name is the favourite's name and its
    // integer the vehicle id. A key that cannot be opened gives an empty result, so a caller
    // cannot tell a missing key from an empty one.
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

TEST_F(HistoryFavoritesTest, AddFavoriteAsksForTheName) {
    TApplicationData& data = Data();
    int dialogs = 0;
    std::string proposed;
    // The hook captures locals of this test by reference and stays set until TearDown clears it,
    // so no dialog may open after the body has ended. The running count tells the two dialogs
    // apart: the first is refused, the second renamed and accepted.
    SetAddFavoriteFormHook([&](TAddFavoriteForm& form) {
        ++dialogs;
        proposed = form.FavoriteName();
        if (dialogs == 1)
            return static_cast<int>(QDialog::Rejected);
        form.NameEdit()->setText("Shop truck");
        return static_cast<int>(QDialog::Accepted);
    });
    data.VehicleHistory().AddFavorite(409, kF150, AskName);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(proposed, kF150);
    // A refused dialog must leave the list as it was, with no entry under the proposed title.
    EXPECT_EQ(data.VehicleHistory().GetFavorites()->Count(), 0);
    data.VehicleHistory().AddFavorite(409, kF150, AskName);
    ASSERT_EQ(data.VehicleHistory().GetFavorites()->Count(), 1);
    EXPECT_EQ(data.VehicleHistory().GetFavorites()->GetItem(0)->Name(), "Shop truck");
    EXPECT_EQ(data.VehicleHistory().GetFavorites()->GetItem(0)->VehicleId(), 409);

    // Already a favourite: the message with its name, no dialog.
    data.VehicleHistory().AddFavorite(409, "Another name", AskName);
    // The count stays at 2 although the name passed differs, so the duplicate is recognised by the
    // vehicle id, 409.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(data.VehicleHistory().GetFavorites()->Count(), 1);
    ASSERT_EQ(dialogs_->Shown().size(), 1u);
    const auto contents = dialogs_->Contents();
    EXPECT_NE(std::find(contents.begin(), contents.end(),
                        "The selected vehicle is already in your favorites as\r\n'Shop truck'"),
              contents.end());

    // Written to the registry at the end of the run.
    FreeData();
    EXPECT_EQ(StoredFavorites(), (std::vector<std::pair<std::string, std::int32_t>>{{"Shop truck", 409}}));
}

TEST_F(HistoryFavoritesTest, FavoriteNamesWithQuotesAreDoubled) {
    TApplicationData& data = Data();
    // The favourite goes straight into the list, so no dialog and no hook are needed. AddFavorite
    // then finds id 917 and only reports it; the "x" is not used.
    ThvVehicleFavorite* favorite = data.VehicleHistory().GetFavorites()->Add();
    favorite->SetName("Bob's truck");
    favorite->SetVehicleId(917);
    data.VehicleHistory().AddFavorite(917, "x", AskName);
    const auto contents = dialogs_->Contents();
    EXPECT_NE(std::find(contents.begin(), contents.end(),
                        "The selected vehicle is already in your favorites as\r\n'Bob''s truck'"),
              contents.end());
}

TEST_F(HistoryFavoritesTest, FailedStartSavesNothingOverStoredLists) {
    {
        TRegistry registry(HKEY_CURRENT_USER);
        // The stored lists must exist before the start, as values that a save from this run would
        // replace.
        ASSERT_TRUE(registry.OpenKey(std::string("\\") + kFavoritesKey, true));
        registry.WriteInteger("F150", 409);
        ASSERT_TRUE(registry.OpenKey(std::string("\\") + kRecentVehiclesKey, true));
        registry.WriteString("409", kF150);
    }
    // The login fails: nothing of this run is written back.
    {
        TRegistry registry(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey(std::string("\\") + kApplicationKey, true));
        registry.WriteString("LastPassword", "");
    }
    ASSERT_FALSE(StartMainWindow());
    // Compared whole: a save of this run's lists would show as a lost, added or changed value.
    EXPECT_EQ(StoredFavorites(), (std::vector<std::pair<std::string, std::int32_t>>{{"F150", 409}}));
    TRegistry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(std::string("\\") + kRecentVehiclesKey, false));
    // Recent vehicles are stored the other way round from favourites: the id is the value's name
    // and the title its data.
    EXPECT_EQ(registry.GetValueNames(), std::vector<std::string>{"409"});
}

} // namespace
} // namespace torvane::test
