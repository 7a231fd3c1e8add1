// The browse grid's rows from a make's tree: one per chassis in tree order,
// a blank for a missing trim level, a date that cannot be read left blank
// without losing the rest of the make, and the drive sides seen.
#include <gtest/gtest.h>

#include "guide/core/uVehicleBrowse.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"

namespace torvane {
namespace {

// Builds a small vehicle tree from browse records and checks the flat rows MakeBrowseRows draws
// from it. MakeWith turns short specs into records, loads them into the single make of a new list
// and hands over the list. The tests read make 0 by reference, so the list has to stay alive while
// they do.
struct TRowSpec {
    int VehicleId;
    const char* Model;
    int Year;
    const char* Trim;
    const char* Created;
    bool Right;
};

std::unique_ptr<ThvMakeList> MakeWith(const std::vector<TRowSpec>& specs) {
    auto rows = std::make_unique<hvVehicleBrowse5Array>();
    for (const TRowSpec& spec : specs) {
        auto row = std::make_unique<hvVehicleBrowse5>();
        row->VehicleID = spec.VehicleId;
        // The first letter serves as the model's id, so both ALPHA rows share one. Models in one
        // spec list need different first letters to stay apart.
        row->ModelId = spec.Model[0];
        row->Model = spec.Model;
        row->Year = spec.Year;
        row->BodyTypeId = 1;
        row->BodyType = "Sedan";
        row->Trim = spec.Trim;
        row->CreateDate = spec.Created;
        // Readable in every row, so a bad creation date can be seen not to cost the row its other
        // date.
        row->UpdateDate = "1/17/2005";
        row->RightHandDrive = spec.Right;
        row->Publish = true;
        rows->Add(std::move(row));
    }
    auto makes = std::make_unique<ThvMakeList>();
    makes->Add()->Models()->LoadFromBrowse(rows.get());
    return makes;
}

TEST(VehicleBrowseRows, OneRowPerChassisWithBlanksForMissingTrimsAndUnreadableDates) {
    auto makes = MakeWith({{1, "ALPHA", 2004, "LX", "5/1/2003", false},
                           {2, "ALPHA", 2004, "", "not a date", false},
                           {3, "BETA", 2005, "GT", "", true}});
    const ThvMake& make = *makes->GetItem(0);
    ASSERT_EQ(CountMakeChassis(make), 3);
    const TVehicleBrowseRows rows = MakeBrowseRows(make);
    ASSERT_EQ(rows.Rows.size(), 3u);
    // Capacity equal to size shows that room was taken once, for the exact number of chassis.
    EXPECT_EQ(rows.Rows.capacity(), 3u);
    EXPECT_TRUE(rows.ShowsChassis());

    // Indexed by vehicle id, so the checks do not depend on row order. Ids must stay within 1 to
    // 3; slot 0 is unused.
    const TVehicleBrowseRow* byId[4] = {};
    for (const TVehicleBrowseRow& row : rows.Rows)
        byId[row.VehicleId] = &row;
    ASSERT_TRUE(byId[1] && byId[2] && byId[3]);
    EXPECT_EQ(byId[1]->TrimLevel, "LX");
    ASSERT_TRUE(byId[1]->Created.has_value());
    // Days counted from 30 December 1899, with the month read first: 1 May 2003 is 37742, while 5
    // January would be 37626.
    EXPECT_DOUBLE_EQ(*byId[1]->Created, 37742.0); // 5/1/2003
    EXPECT_EQ(byId[2]->TrimLevel, " ");
    EXPECT_FALSE(byId[2]->Created.has_value());
    EXPECT_TRUE(byId[2]->Updated.has_value());
    EXPECT_FALSE(byId[3]->Created.has_value());
    EXPECT_TRUE(byId[3]->RightHandDrive);
    EXPECT_EQ(byId[3]->Model, "BETA");
}

TEST(VehicleBrowseRows, OneDriveSideHidesTheChassis) {
    auto makes = MakeWith({{1, "ALPHA", 2004, "LX", "5/1/2003", false}, {2, "ALPHA", 2005, "LX", "", false}});
    EXPECT_FALSE(MakeBrowseRows(*makes->GetItem(0)).ShowsChassis());
    auto empty = std::make_unique<ThvMakeList>();
    // A make without models gives no rows and no error.
    empty->Add();
    EXPECT_TRUE(MakeBrowseRows(*empty->GetItem(0)).Rows.empty());
}

} // namespace
} // namespace torvane
