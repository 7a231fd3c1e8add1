// The Favorites ribbon button's drop-down in the main window against the
// stand-in server: the Favorites menu's commands, then every favourite by
// its literal name; a click selects its vehicle.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <string>
#include <vector>

#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "guide/core/hvVehicleFavorites.h"
#include "tests/app/support/AppWindowFixture.h"

namespace torvane::test {
namespace {

class FavoritesPopupTest : public AppWindowFixture {
protected:
    FavoritesPopupTest() : AppWindowFixture("torvane-favorites-popup-server-") {}

    QMenu* Popup() { return form_->findChild<QMenu*>("FavoritesPopup", Qt::FindDirectChildrenOnly); }
    static std::vector<std::string> Captions(const QMenu& menu) {
        std::vector<std::string> captions;
        for (QAction* action : menu.actions())
            captions.push_back(action->isSeparator() ? "|" : action->text().toStdString());
        return captions;
    }
};

TEST_F(FavoritesPopupTest, ListsEveryFavouriteLiterallyAndAClickSelectsIt) {
    ASSERT_TRUE(StartMainWindow());
    ASSERT_NE(Popup(), nullptr);
    ThvVehicleFavorite* favorite = ApplicationData->VehicleHistory().GetFavorites()->Add();
    favorite->SetName("Mike & Sons Van");
    favorite->SetVehicleId(917);
    // Built anew each time, not appended to.
    for (int round = 0; round < 2; ++round) {
        QMetaObject::invokeMethod(Popup(), "aboutToShow");
        EXPECT_EQ(Captions(*Popup()), (std::vector<std::string>{"&Add to Favorites...", "&Organize Favorites...", "|",
                                                                "Mike && Sons Van"}));
    }
    // The Favorites menu lists the favourite too.
    EXPECT_EQ(Captions(*form_->FavoritesMenu()), Captions(*Popup()));
    Popup()->actions().back()->trigger();
    EXPECT_EQ(ApplicationData->CurrentVehicleId(), 917);
}

} // namespace
} // namespace torvane::test
