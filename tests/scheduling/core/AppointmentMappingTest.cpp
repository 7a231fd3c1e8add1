// Appointments between the calendar and the scheduling service: every field
// both ways, the empty custom fields that must not wipe the install, the
// work-order memo and the duplicate test of the debug safeguards.
#include <gtest/gtest.h>

#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/AppointmentMapping.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/scheduling/ScheduleDates.h"

namespace torvane::test {
namespace {

std::unique_ptr<hvEmployee> Installer(const std::string& name) {
    auto employee = std::make_unique<hvEmployee>();
    employee->EmployeeId = "8000-" + name;
    employee->Name = name;
    return employee;
}

class AppointmentMapping : public ::testing::Test {
protected:
    void SetUp() override {
        DefineAppointmentFields(storage_);
        for (std::int32_t id : {3, 5, 7}) {
            TSchedulerResource bay;
            bay.Id = id;
            storage_.AddResource(bay);
        }
    }
    TSchedulerEvent& NewEvent() { return *storage_.AddEvent({}); }

    static std::unique_ptr<hvScheduledInstall5> Install() {
        auto install = std::make_unique<hvScheduledInstall5>();
        install->InstallId = 41;
        install->CompanyId = 1;
        install->Bays = "5, 3";
        install->Subject = "Remote start";
        install->Description = "Bay door 2";
        install->LabelColor = 8689404;
        install->StartTime = At(2009, 3, 7, 14, 5);
        install->EndTime = At(2009, 3, 7, 16);
        install->AllDayEvent = false;
        install->Reminder = true;
        install->ReminderTime = 30;
        install->State = 2;
        install->Notes = "Keys in the box";
        install->WorkOrderId = "1A64-1263000100";
        install->CustomerId = "80000077-1269990077";
        install->RONumber = "RO-1";
        hvScheduledVehicle3& vehicle = *install->GetScheduledVehicle();
        vehicle.Make = "Subaru";
        vehicle.Model = "Outback";
        vehicle.Year = 2012;
        vehicle.BodyType = "Wagon";
        vehicle.TrimLevel = "2.5i";
        vehicle.Color = "Blue";
        vehicle.VINNumber = "4S4BRBCC0C3204416";
        vehicle.Odometer = "28,455";
        vehicle.License = "9HJK552";
        vehicle.StockNumber = "S-1";
        vehicle.Notes = "Roof rack";
        vehicle.RightHandDrive = true;
        return install;
    }

    TSchedulerStorage storage_;
    hvEmployeeArray installers_;
};

TEST_F(AppointmentMapping, AnInstallGoesIntoAnEventAndComesBackWhole) {
    auto sent = Install();
    TSchedulerEvent& event = NewEvent();
    ScheduledInstallToEvent(*sent, event);
    EXPECT_EQ(event.CustomInteger(kInstallIdField), 41);
    EXPECT_EQ(event.CustomText(kNotesField), "Roof rack") << "the vehicle's notes";
    EXPECT_EQ(event.Data().Message, "Keys in the box") << "the appointment's notes";
    EXPECT_EQ(event.Data().ResourceIds, (std::vector<std::int32_t>{5, 3}));

    installers_.Add(Installer("Ann"));
    hvScheduledInstall5 back;
    EventToScheduledInstall(back, event, installers_);
    EXPECT_EQ(back.Bays, "3,5") << "in the storage's bay order";
    EXPECT_EQ(back.GetInstallers()->Count(), 1);
    EXPECT_EQ(back.GetInstallers()->GetItems(0)->Name, "Ann");
    // What the event does not carry.
    EXPECT_EQ(back.CompanyId, 0);
    EXPECT_EQ(back.GetLinkedTransactions()->Count(), 0);
    back.Bays = sent->Bays;
    back.CompanyId = sent->CompanyId;
    back.GetInstallers()->Clear();
    sent->GetInstallers();
    sent->GetLinkedTransactions();
    EXPECT_EQ(CompareRecords(&back, sent.get()), "");
}

TEST_F(AppointmentMapping, EmptyCustomFieldsGiveTheDefaultsAndKeepTheInstallsYear) {
    TSchedulerEvent& event = NewEvent();
    event.SetCustomFieldValue(kInstallIdField, TCustomValue{});
    hvScheduledInstall5 install;
    install.InstallId = 9;
    install.GetScheduledVehicle()->Year = 2004;
    install.GetScheduledVehicle()->RightHandDrive = true;
    EventToScheduledInstall(install, event, installers_);
    EXPECT_EQ(install.InstallId, 0);
    EXPECT_EQ(install.GetScheduledVehicle()->Year, 2004);
    EXPECT_FALSE(install.GetScheduledVehicle()->RightHandDrive);
    EXPECT_EQ(install.WorkOrderId, "");
    EXPECT_EQ(install.Bays, "");

    event.SetCustomFieldValue(kYearField, 0);
    EventToScheduledInstall(install, event, installers_);
    EXPECT_EQ(install.GetScheduledVehicle()->Year, 0) << "a year that is set is taken, even 0";
}

TEST_F(AppointmentMapping, FillingAnEventRaisesOneModification) {
    int modified = 0;
    storage_.OnEventModified = [&](TSchedulerEvent&, bool&) { ++modified; };
    ScheduledInstallToEvent(*Install(), NewEvent());
    EXPECT_EQ(modified, 1);
}

TEST_F(AppointmentMapping, TheMemoNamesDateTimeAndInstallers) {
    struct TCase {
        TDateTime Start;
        std::vector<std::string> Installers;
        const char* Memo;
    };
    const TCase cases[] = {
        {At(2009, 3, 7, 14, 5),
         {"Ann", "Bob"},
         "Installation scheduled for 3/7/2009 at 2:05 pm. Technicians: Ann, Bob"},
        {At(2009, 3, 7, 14, 5), {"Ann"}, "Installation scheduled for 3/7/2009 at 2:05 pm. Technician: Ann"},
        {At(2009, 3, 7, 14, 5), {}, "Installation scheduled for 3/7/2009 at 2:05 pm."},
        {At(2010, 12, 31, 0, 30), {}, "Installation scheduled for 12/31/2010 at 12:30 am."},
        {At(2010, 1, 1, 12, 0), {}, "Installation scheduled for 1/1/2010 at 12:00 pm."},
    };
    for (const TCase& c : cases) {
        TSchedulerEvent& event = NewEvent();
        event.SetStart(c.Start);
        hvEmployeeArray installers;
        for (const std::string& name : c.Installers)
            installers.Add(Installer(name));
        EXPECT_EQ(FormatScheduleMemo(event, installers), c.Memo);
    }
}

TEST_F(AppointmentMapping, DetailsOfAnEvent) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Alarm", "Bay 2", "Alarm (Bay 2)"},
        {"Alarm", "", "Alarm"},
        {"", "Bay 2", " (Bay 2)"},
        {"", "", "No details available"},
    };
    for (const auto& [caption, location, details] : cases) {
        TSchedulerEvent& event = NewEvent();
        event.SetCaption(caption);
        event.SetLocation(location);
        EXPECT_EQ(EventDetails(event), details);
    }
}

TEST_F(AppointmentMapping, ADuplicateIsAnotherEventAtTheSameTimeBaysAndTexts) {
    TSchedulerEventData data;
    data.Caption = "Alarm";
    data.Location = "Shop";
    data.Start = At(2009, 3, 7, 9);
    data.Finish = At(2009, 3, 7, 11);
    data.ResourceIds = {3, 5};
    TSchedulerEvent& event = *storage_.AddEvent(data);
    EXPECT_EQ(FindDuplicateEvent(event), nullptr) << "never a duplicate of itself";

    struct TCase {
        const char* Name;
        std::function<void(TSchedulerEventData&)> Change;
        bool Duplicate;
    };
    const TCase cases[] = {
        {"same, bays in another order",
         [](TSchedulerEventData& d) {
             d.ResourceIds = {5, 3};
         },
         true},
        {"another caption case", [](TSchedulerEventData& d) { d.Caption = "alarm"; }, false},
        {"another location", [](TSchedulerEventData& d) { d.Location = "Lot"; }, false},
        {"later start, same length", [](TSchedulerEventData& d) { d.Start += 0.01, d.Finish += 0.01; }, false},
        {"longer", [](TSchedulerEventData& d) { d.Finish += 0.01; }, false},
        {"one bay less", [](TSchedulerEventData& d) { d.ResourceIds = {3}; }, false},
    };
    for (const TCase& c : cases) {
        TSchedulerEventData other = data;
        c.Change(other);
        TSchedulerEvent* added = storage_.AddEvent(other);
        EXPECT_EQ(FindDuplicateEvent(event) == added, c.Duplicate) << c.Name;
        storage_.DeleteEvent(added);
    }
}

} // namespace
} // namespace torvane::test
