// The select and browse pages in the main window against the stand-in
// server: the optional Trim Level and Chassis rows and where the link goes,
// the vehicle each page announces, the browse grid's rows and Chassis
// column, and a make browsed once per run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/shell/fMain.h"
#include "navigation/VehicleBrowseModel.h"
#include "navigation/fBrowse.h"
#include "navigation/fSelect.h"
#include "remote/common/hvCommon_Intf.h"
#include "tests/app/support/AppWindowFixture.h"
#include "tests/support/WidgetShot.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/widgets/QtText.h"

namespace torvane::test {
namespace {

class SelectBrowsePagesTest : public AppWindowFixture {
protected:
    SelectBrowsePagesTest() : AppWindowFixture("torvane-select-browse-server-") {}

    static void Choose(QComboBox* picker, const char* text) {
        const int index = picker->findText(text);
        ASSERT_GE(index, 0) << text;
        picker->setCurrentIndex(index);
    }
};

TEST_F(SelectBrowsePagesTest, OptionalRowsAndTheLinkFollowTheCountOfTrimsAndChassis) {
    ASSERT_TRUE(StartMainWindow());
    auto* page = form_->OpenPage<TSelectPage>();
    ASSERT_NE(page, nullptr);
    using P = TSelectPage;
    auto shown = [page](P::TPicker picker) { return page->Picker(picker)->isVisibleTo(page); };
    auto linkBelow = [page](P::TPicker picker) { return page->Picker(picker)->y() + TSelectPage::kLinkGap; };

    struct TCase {
        const char *Make, *Model, *Year, *BodyType;
        bool TrimShown, ChassisShown;
        std::int32_t VehicleId; // the first trim's first chassis
    };
    const TCase cases[] = {
        // One trim, one chassis: both rows hidden, the link below Body Type.
        {"FORD", "F150", "2004", "EXTENDED CAB PICKUP", false, false, 309},
        // Two trims, one chassis: the link below Trim Level.
        {"FORD", "F150", "2004", "REGULAR CAB PICKUP", true, false, 109},
        // One trim, both drive sides: Chassis takes the Trim Level row.
        {"TOYOTA", "HILUX", "2005", "REGULAR CAB PICKUP", false, true, 4310},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Make) + " " + c.Model + " " + c.BodyType);
        Choose(page->Picker(P::Make), c.Make);
        Choose(page->Picker(P::Model), c.Model);
        Choose(page->Picker(P::Year), c.Year);
        Choose(page->Picker(P::BodyType), c.BodyType);
        EXPECT_EQ(shown(P::TrimLevel), c.TrimShown);
        EXPECT_EQ(page->PickerLabel(P::TrimLevel)->isVisibleTo(page), c.TrimShown);
        EXPECT_EQ(shown(P::Chassis), c.ChassisShown);
        EXPECT_EQ(page->Picker(P::Chassis)->y(),
                  page->Picker(P::TrimLevel)->y() + (c.TrimShown ? TSelectPage::kRowPitch : 0));
        const P::TPicker last = c.ChassisShown ? P::Chassis : c.TrimShown ? P::TrimLevel : P::BodyType;
        EXPECT_EQ(page->DisplayLabel()->y(), linkBelow(last));
        EXPECT_EQ(ApplicationData->GetSelectedVehicle()->VehicleID, c.VehicleId);
    }
    form_->resize(900, 600);
    SaveWidgetShot(*page, "select-page");
}

TEST_F(SelectBrowsePagesTest, FillingThePickersAnnouncesNothingAndAMakeAnnouncesItsFirstVehicle) {
    ASSERT_TRUE(StartMainWindow());
    ApplicationData->GetSelectedVehicle()->VehicleID = 0;
    auto* page = form_->OpenPage<TSelectPage>();
    page->RefreshPage();
    EXPECT_EQ(ApplicationData->GetSelectedVehicle()->VehicleID, 0);
    // A make without vehicles is not offered.
    EXPECT_LT(page->Picker(TSelectPage::Make)->findText("SATURN"), 0);
    Choose(page->Picker(TSelectPage::Make), "HONDA");
    EXPECT_EQ(ApplicationData->GetSelectedVehicle()->GetMake()->Make, "HONDA");
    EXPECT_GT(ApplicationData->GetSelectedVehicle()->VehicleID, 0);
}

TEST_F(SelectBrowsePagesTest, AMakeIsBrowsedOnceAndItsGridShowsChassisOnlyWithBothSides) {
    ASSERT_TRUE(StartMainWindow());
    auto* page = form_->OpenPage<TBrowsePage>();
    ASSERT_NE(page, nullptr);
    ClearCalls();

    Choose(page->MakeComboBox(), "TOYOTA");
    EXPECT_EQ(Calls("GetVehicleBrowse4"), 1);
    EXPECT_TRUE(page->ChassisColumnShown());
    const auto& rows = page->BrowseModel()->Rows();
    ASSERT_FALSE(rows.empty());
    // The Tacoma regular cab has no trim level: a single blank.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const TVehicleBrowseRow& row) {
        return row.Model == "TACOMA" && row.TrimLevel == " ";
    }));
    // The first data row is focused and announced.
    EXPECT_EQ(ApplicationData->GetSelectedVehicle()->GetMake()->Make, "TOYOTA");
    form_->resize(1000, 650);
    SaveWidgetShot(*page, "select-browse-page");

    Choose(page->MakeComboBox(), "HONDA");
    EXPECT_EQ(Calls("GetVehicleBrowse4"), 2);
    EXPECT_FALSE(page->ChassisColumnShown()); // every Honda is left-hand drive

    Choose(page->MakeComboBox(), "TOYOTA");
    EXPECT_EQ(Calls("GetVehicleBrowse4"), 2);
    EXPECT_TRUE(page->ChassisColumnShown());
}

TEST_F(SelectBrowsePagesTest, TheBrowsePageFollowsAVehicleChosenElsewhere) {
    ASSERT_TRUE(StartMainWindow());
    auto* page = form_->OpenPage<TBrowsePage>();
    ASSERT_EQ(form_->GetActivePage(), page);
    hvVehicle2 vehicle;
    vehicle.GetMake()->Make = "JEEP";
    vehicle.VehicleID = 6666;
    ApplicationData->GetMessageDispatcher()->Broadcast(10, &vehicle, nullptr);
    EXPECT_EQ(page->MakeComboBox()->currentText(), "JEEP");
    const QModelIndex current = page->BrowseView()->currentIndex();
    EXPECT_EQ(current.siblingAtColumn(TVehicleBrowseModel::VehicleIdColumn).data().toInt(), 6666);
}

} // namespace
} // namespace torvane::test
