// The appointment blocks of a printed transaction: whether the appointment is
// scheduled, installers and bays as text, the vehicle line and the lines of
// the vehicle and appointment boxes, all-day or timed.
#include <gtest/gtest.h>

#include "sales/core/PrintedPageContent.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/PrintedAppointment.h"
#include "scheduling/core/SchedulerLabels.h"
#include "tests/scheduling/ScheduleDates.h"

namespace torvane::test {
namespace {

// Checks the text printed for an appointment by passing a scheduler event, an installer list, the
// label table and two formatting callbacks through the printing functions. SetUp defines the
// custom fields and adds bays 3, 5 and 7 before a test adds events that refer to them. Scheduled()
// builds the filled-in event that the two block tests share, and the all-day test alters it before
// printing. The fixture is built anew for each test, so installers and events added in one do not
// reach the next.
class PrintedAppointment : public ::testing::Test {
protected:
    void SetUp() override {
        DefineAppointmentFields(storage_);
        for (std::int32_t id : {3, 5, 7}) {
            TSchedulerResource bay;
            bay.Id = id;
            bay.Name = "Bay " + std::to_string(id);
            storage_.AddResource(bay);
        }
        labels_.SetCaption(1, "Audio");
        texts_.Date = [](TDateTime) { return std::string("3/7/2009"); };
        // Answers by which side of 15:00 the value falls on, so the start at 14:05 and the finish
        // at 16:00 get different texts and a mix-up of the two would show.
        texts_.Time = [](TDateTime value) { return value < At(2009, 3, 7, 15) ? "2:05:00 PM" : "4:00:00 PM"; };
    }
    void AddInstaller(const std::string& name) {
        auto employee = std::make_unique<hvEmployee>();
        employee->Name = name;
        installers_.Add(std::move(employee));
    }
    // Returned by reference so that a test can change the same event before it is printed.
    TSchedulerEvent& Scheduled() {
        TSchedulerEventData data;
        data.Caption = "Remote start";
        data.Message = "Keys in the box";
        data.Location = "Bay door 2";
        data.Start = At(2009, 3, 7, 14, 5);
        data.Finish = At(2009, 3, 7, 16);
        // The event carries only a colour. The printed caption "Audio" is found by matching that
        // colour to item 1 of the label table.
        data.LabelColor = labels_.Item(1).Color;
        // Listed as 5 then 3 on purpose: the printed line is expected as "Bay 3, Bay 5", the order
        // in which SetUp added the bays.
        data.ResourceIds = {5, 3};
        TSchedulerEvent& event = *storage_.AddEvent(data);
        event.SetCustomFieldValue(kInstallIdField, 41);
        event.SetCustomFieldValue(kMakeField, std::string("Subaru"));
        event.SetCustomFieldValue(kModelField, std::string("Outback"));
        event.SetCustomFieldValue(kYearField, 2012);
        event.SetCustomFieldValue(kBodyTypeField, std::string("Wagon"));
        event.SetCustomFieldValue(kColorField, std::string("Blue"));
        event.SetCustomFieldValue(kRONumberField, std::string("RO-1"));
        event.SetCustomFieldValue(kNotesField, std::string("Scratch on hood"));
        return event;
    }

    TSchedulerStorage storage_;
    TEventLabels labels_;
    hvEmployeeArray installers_;
    TPrintTimeTexts texts_;
};

TEST_F(PrintedAppointment, ScheduledFromItsFlagElseFromTheInstallId) {
    // A flag with a value decides alone: false with install id 41 is not scheduled, true without
    // an id is. Only an unset flag (monostate) falls back to whether there is an install id.
    const struct {
        TCustomValue scheduled;
        TCustomValue installId;
        bool expected;
    } cases[] = {{std::monostate{}, std::monostate{}, false},
                 {std::monostate{}, 41, true},
                 {false, 41, false},
                 {true, std::monostate{}, true}};
    for (const auto& c : cases) {
        TSchedulerEvent& event = *storage_.AddEvent({});
        event.SetCustomFieldValue(kEventScheduledField, c.scheduled);
        event.SetCustomFieldValue(kInstallIdField, c.installId);
        EXPECT_EQ(IsEventScheduled(event), c.expected);
    }
}

TEST_F(PrintedAppointment, InstallersVehicleLineAndBays) {
    EXPECT_EQ(GetInstallersText(installers_), "");
    AddInstaller("Ann");
    AddInstaller("Bob");
    EXPECT_EQ(GetInstallersText(installers_), "Ann, Bob");

    hvScheduledVehicle3 vehicle;
    EXPECT_EQ(VehicleLineText(vehicle), "Unknown Vehicle");
    vehicle.Make = "Subaru";
    vehicle.Model = "Outback";
    vehicle.Year = 2012;
    EXPECT_EQ(VehicleLineText(vehicle), "2012 Subaru Outback");

    hvScheduledInstall5 install;
    // Here the order of the text is kept, and 9, which matches no bay in the storage, is dropped
    // without leaving an empty entry.
    install.Bays = "5,3,9";
    EXPECT_EQ(GetBayNames(install, storage_.Resources()), "Bay 5, Bay 3");
}

TEST_F(PrintedAppointment, TimedAppointmentBlocks) {
    AddInstaller("Ann");
    const TPrintedAppointment printed = PrintedAppointmentOf(Scheduled(), installers_, "JL", labels_, texts_);
    // Fields the event never set, such as the VIN and the odometer, still print their headings
    // with nothing after them.
    EXPECT_EQ(printed.VehicleLines,
              (std::vector<std::string>{"2012 Subaru Outback Wagon", "Color: Blue", "VIN#: ", "Odometer: ", "License: ",
                                        "Stock#: ", "RO Number: RO-1", "Technicians: Ann"}));
    EXPECT_EQ(printed.VehicleNotes, "Scratch on hood");
    EXPECT_EQ(printed.AppointmentLines,
              (std::vector<std::string>{"Sales Rep: JL", "Date: 3/7/2009", "Bay 3, Bay 5", "Label: Audio",
                                        "Start Time: 2:05:00 PM", "End Time: 4:00:00 PM"}));
    EXPECT_EQ(printed.Work, "Remote start\nBay door 2");
    EXPECT_EQ(printed.Notes, "Keys in the box");
}

TEST_F(PrintedAppointment, AllDayAppointmentHasNoEndTime) {
    TSchedulerEvent& event = Scheduled();
    event.SetAllDay(true);
    // A colour that matches no label leaves the heading "Label: " without a caption.
    event.SetLabelColor(0x123456);
    const TPrintedAppointment printed = PrintedAppointmentOf(event, installers_, "", labels_, texts_);
    EXPECT_EQ(printed.AppointmentLines[3], "Label: ");
    EXPECT_EQ(printed.AppointmentLines[4], "All day appointment");
    // The end-time line stays in the list as an empty string, so the block keeps its sixth entry.
    EXPECT_EQ(printed.AppointmentLines[5], "");
}

} // namespace
} // namespace torvane::test
