// The result grid's row of a found appointment.
#include <gtest/gtest.h>

#include <memory>

#include "scheduling/core/ScheduleResultRow.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"

namespace torvane {
namespace {

// Builds appointments by hand and checks the texts that ScheduleResultRow derives from them, with
// this function supplying the bays that ids are resolved against. Labels and state names come from
// tables shared with the rest of the program, so the test that replaces a state text has to
// restore it.
std::vector<TSchedulerResource> Bays() {
    std::vector<TSchedulerResource> bays(2);
    bays[0].Id = 3;
    bays[0].Name = "Bay One";
    bays[1].Id = 5;
    bays[1].Name = "Tint Bay";
    return bays;
}

TEST(ScheduleResultRow, NamesBaysInstallersLabelAndVehicle) {
    hvScheduledInstall5 install;
    install.Subject = "Remote start";
    // Covers a space after a comma, an id with no bay (9, dropped) and an order unlike that of
    // Bays(): the row follows this text.
    install.Bays = "5, 9,3";
    install.LabelColor = EventLabels().Item(2).Color;
    auto installers = std::make_unique<hvEmployeeArray>();
    for (const char* name : {"Ann", "Bo"}) {
        auto installer = std::make_unique<hvEmployee>();
        installer->Name = name;
        installers->Add(std::move(installer));
    }
    // The appointment takes ownership, so the list is filled before it is moved in.
    install.SetInstallers(std::move(installers));
    auto vehicle = std::make_unique<hvScheduledVehicle3>();
    vehicle->Make = "Ardent";
    vehicle->Year = 2019;
    vehicle->VINNumber = "1ABC";
    vehicle->RightHandDrive = true;
    install.SetScheduledVehicle(std::move(vehicle));

    const TScheduleResultRow row = ScheduleResultRow(install, Bays());
    EXPECT_EQ(row.Bays, "Tint Bay, Bay One");
    EXPECT_EQ(row.Installers, "Ann, Bo");
    EXPECT_EQ(row.Label, EventLabels().Item(2).Caption);
    EXPECT_EQ(row.VehicleMake, "Ardent");
    EXPECT_EQ(row.Year, 2019);
    EXPECT_EQ(row.VINNumber, "1ABC");
    EXPECT_EQ(row.Chassis, "RIGHT HAND DRIVE");
}

TEST(ScheduleResultRow, WithoutVehicleInstallersOrKnownLabelTheCellsStayEmpty) {
    hvScheduledInstall5 install;
    install.LabelColor = 0x123457;
    const TScheduleResultRow row = ScheduleResultRow(install, Bays());
    EXPECT_EQ(row.Installers, "");
    EXPECT_EQ(row.Label, "");
    EXPECT_EQ(row.VINNumber, "");
    // The chassis cell is the exception to the empty ones: without a vehicle it reads as left-hand
    // drive.
    EXPECT_EQ(row.Chassis, "LEFT HAND DRIVE");
}

TEST(ScheduleResultRow, StateShowsTheCurrentTexts) {
    ReplaceSchedulerText(TSchedulerTextId::StateBusy, "Booked");
    // States outside 0 to 3, here 4 and -1, are shown as "Free".
    const std::pair<int, std::string> cases[] = {{0, "Free"},          {1, "Tentative"}, {2, "Booked"},
                                                 {3, "Out of office"}, {4, "Free"},      {-1, "Free"}};
    for (const auto& [state, text] : cases) {
        hvScheduledInstall5 install;
        install.State = state;
        EXPECT_EQ(ScheduleResultRow(install, {}).State, text) << state;
    }
    // The replaced text outlives this test, so without the reset later tests in the same process
    // would still see "Booked".
    ResetSchedulerTexts();
}

} // namespace
} // namespace torvane
