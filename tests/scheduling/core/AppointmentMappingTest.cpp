// Appointments between the calendar and the scheduling service: every field
// both ways, the empty custom fields that must not wipe the install, the
// work-order memo and the duplicate test of the debug safeguards; a read's
// events made away from the storage equal the ones made in it.
#include <gtest/gtest.h>

#include <thread>

#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/AppointmentMapping.h"
#include "scheduling/core/hvScheduleCacher.h"
#include "tests/platform/remoting/RemotingTestUtils.h"
#include "tests/scheduling/ScheduleDates.h"

namespace torvane::test {
namespace {

// The id is derived from the name, so two installers made with the same name are equal records.
std::unique_ptr<hvEmployee> Installer(const std::string& name) {
    auto employee = std::make_unique<hvEmployee>();
    employee->EmployeeId = "8000-" + name;
    employee->Name = name;
    return employee;
}

// Holds a storage with the appointment fields defined and bays 3, 5 and 7, which the tests use to
// turn installs into events and back. Installers travel separately: EventToScheduledInstall takes
// them as an argument, here from installers_, which is empty unless a test fills it.
class AppointmentMapping : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before any event is made, because the mapping keeps the install's id, year and
        // vehicle notes in these custom fields.
        DefineAppointmentFields(storage_);
        for (std::int32_t id : {3, 5, 7}) {
            TSchedulerResource bay;
            bay.Id = id;
            storage_.AddResource(bay);
        }
    }
    TSchedulerEvent& NewEvent() { return *storage_.AddEvent({}); }

    // Fills nearly every field with a value of its own, so that a field dropped or swapped on the
    // way shows up when the records are compared.
    static std::unique_ptr<hvScheduledInstall5> Install() {
        auto install = std::make_unique<hvScheduledInstall5>();
        install->InstallId = 41;
        install->CompanyId = 1;
        // Out of order and with a space, to show what each direction does with the order and the
        // format of the list.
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
    // On the way in, the order of the text is kept; on the way back the bays come out in the order
    // of the storage, as checked below.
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
    // These fields are known to differ and were checked above. They are made equal so that the
    // comparison at the end covers all the rest.
    back.Bays = sent->Bays;
    back.CompanyId = sent->CompanyId;
    back.GetInstallers()->Clear();
    // The results are not used. The same getters were called on the other record above, and
    // calling them here brings both records to the same state before they are compared.
    sent->GetInstallers();
    sent->GetLinkedTransactions();
    // An empty text means that no difference was found.
    EXPECT_EQ(CompareRecords(&back, sent.get()), "");
}

TEST_F(AppointmentMapping, EmptyCustomFieldsGiveTheDefaultsAndKeepTheInstallsYear) {
    TSchedulerEvent& event = NewEvent();
    // An empty value, which is not the same as a stored 0.
    event.SetCustomFieldValue(kInstallIdField, TCustomValue{});
    // Starts with values of its own to show which ones an empty field overwrites: the id goes from
    // 9 to 0 and right-hand drive from true to false, while the year stays 2004.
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

    // Now the year is set, though to 0, and must replace the 2004 that the empty field left alone.
    event.SetCustomFieldValue(kYearField, 0);
    EventToScheduledInstall(install, event, installers_);
    EXPECT_EQ(install.GetScheduledVehicle()->Year, 0) << "a year that is set is taken, even 0";
}

TEST_F(AppointmentMapping, FillingAnEventRaisesOneModification) {
    int modified = 0;
    storage_.OnEventModified = [&](TSchedulerEvent&, bool&) { ++modified; };
    ScheduledInstallToEvent(*Install(), NewEvent());
    // The fill sets many properties and custom fields but is announced once, so a handler does not
    // see a half-filled event for each of them.
    EXPECT_EQ(modified, 1);
}

TEST_F(AppointmentMapping, TheMemoNamesDateTimeAndInstallers) {
    struct TCase {
        TDateTime Start;
        std::vector<std::string> Installers;
        const char* Memo;
    };
    // Covers the plural from two names on, the dropped last sentence when there are none, and the
    // twelve-hour clock at its turns: 0:30 is 12:30 am and 12:00 is 12:00 pm. Months, days and
    // hours have no leading zero.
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
    // The location is added in brackets whenever there is one, so without a caption the text
    // starts with a space. Only when both are empty does the fallback appear.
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
    // The event is in the storage that is searched, so the search has to leave it out.
    EXPECT_EQ(FindDuplicateEvent(event), nullptr) << "never a duplicate of itself";

    struct TCase {
        const char* Name;
        std::function<void(TSchedulerEventData&)> Change;
        bool Duplicate;
    };
    // Start, finish, caption, location and bays must all agree. Bays count as a set, so their
    // order is ignored, while the caption is compared with its case.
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
        // Each case changes a fresh copy of the same data, so it differs from the event in that
        // one respect.
        TSchedulerEventData other = data;
        c.Change(other);
        TSchedulerEvent* added = storage_.AddEvent(other);
        // Compared with the event just added: a search that finds nothing returns null, which
        // gives the expected false.
        EXPECT_EQ(FindDuplicateEvent(event) == added, c.Duplicate) << c.Name;
        // Removed again, or the first case's duplicate would still be found in the cases after it.
        storage_.DeleteEvent(added);
    }
}

// A table of installs as a read brings them: full, bare (no vehicle, no
// bays), all-day, bays repeated, blank or unknown, the defaults of every
// number, and an id read twice.
std::unique_ptr<hvScheduledInstall5Array> ReadInstalls(std::unique_ptr<hvScheduledInstall5> full) {
    auto installs = std::make_unique<hvScheduledInstall5Array>();
    installs->Add(std::move(full));
    // Its vehicle is never asked for, unlike the all-day install below, which has one with its
    // values set to false and 0. Both must map as they do in the storage.
    auto bare = std::make_unique<hvScheduledInstall5>();
    bare->InstallId = 42;
    bare->StartTime = At(2009, 3, 8, 9);
    bare->EndTime = At(2009, 3, 8, 10);
    installs->Add(std::move(bare));
    auto allDay = std::make_unique<hvScheduledInstall5>();
    allDay->InstallId = 43;
    allDay->Subject = "Tint";
    allDay->AllDayEvent = true;
    allDay->StartTime = At(2009, 4, 1);
    // An all-day install ends at the start of the day after its last one.
    allDay->EndTime = At(2009, 4, 2);
    allDay->LabelColor = 255;
    allDay->State = 3;
    // Of these only 7 is a bay of the fixture: it is repeated, followed by a blank, an unknown
    // number and a text that is no number.
    allDay->Bays = "7,7, ,9,x";
    allDay->GetScheduledVehicle()->RightHandDrive = false;
    allDay->GetScheduledVehicle()->Year = 0;
    installs->Add(std::move(allDay));
    installs->Add(nullptr);
    auto twice = std::make_unique<hvScheduledInstall5>();
    // The same id as the bare install, but with another subject and day, so the tests can tell
    // which of the two was kept.
    twice->InstallId = 42;
    twice->Subject = "read twice";
    twice->StartTime = At(2009, 3, 9, 9);
    twice->EndTime = At(2009, 3, 9, 10);
    installs->Add(std::move(twice));
    return installs;
}

// The events a worker makes are the ones ScheduledInstallToEvent makes in
// the storage: every property, custom field and bay.
TEST_F(AppointmentMapping, PreparedEventsEqualTheOnesMadeInTheStorage) {
    const auto installs = ReadInstalls(Install());
    TPreparedEvents prepared;
    // The worker gets the field definitions and the installs, and makes no event in the storage.
    std::thread worker([&] { prepared = PrepareEvents(*installs, storage_.CustomFields()); });
    // Joined before the result is read. The main thread touches neither the storage nor the
    // prepared events until then, so no lock is needed.
    worker.join();
    EXPECT_EQ(prepared.Fields, storage_.CustomFields());
    // The ids are 41, 42 and 43.
    ASSERT_EQ(prepared.ByInstallId.size(), 3u) << "one per id, nulls skipped";
    // The first three entries have distinct ids. After them come the null and the repeated 42,
    // which have no prepared event of their own to compare.
    for (int i = 0; i < 3; ++i) {
        const hvScheduledInstall5& install = *installs->GetItems(i);
        TSchedulerEvent& event = NewEvent();
        ScheduledInstallToEvent(install, event);
        ASSERT_TRUE(prepared.ByInstallId.contains(install.InstallId));
        EXPECT_EQ(prepared.ByInstallId.at(install.InstallId), event.Data()) << install.InstallId;
    }
    // The bare install has no subject, while the later one would have given "read twice".
    EXPECT_EQ(prepared.ByInstallId.at(42).Caption, "") << "the first install of an id read twice";
}

// A span replaced with the prepared events shows what a replacement made
// in the storage shows, event by event in the same order; an install the
// cache got afterwards is made in the storage, and events prepared for
// other fields are not used.
TEST_F(AppointmentMapping, ASpanReplacedWithPreparedEventsShowsTheSameAsOneMadeHere) {
    ThvSchedulerCacher cache;
    // The span has to reach into April, because the all-day install starts on the first of that
    // month.
    const TScheduleSpan span = MonthSpan(2009, 3, 1, 1);
    auto installs = ReadInstalls(Install());
    cache.StoreInstalls(*installs, span);
    // Runs the replacement in a new storage each time, so two results can differ only through the
    // cache and the prepared events passed in. A null pointer has every event made in the storage.
    const auto Shown = [&](TPreparedEvents* prepared) {
        TSchedulerStorage storage;
        DefineAppointmentFields(storage);
        storage.AddEvent({}); // outside the span: stays
        storage.Event(0)->SetStart(At(2010, 1, 1));
        ReplaceSpanEvents(storage, cache.Months(), span, prepared);
        std::vector<TSchedulerEventData> shown;
        for (int i = 0; i < storage.EventCount(); ++i)
            shown.push_back(storage.Event(i)->Data());
        return shown;
    };
    const std::vector<TSchedulerEventData> madeHere = Shown(nullptr);
    // The outside event and the four installs that are not null. Id 42 counts twice here, although
    // only one event is prepared for it.
    ASSERT_EQ(madeHere.size(), 5u) << "the one outside and every install of the span";

    TPreparedEvents prepared = PrepareEvents(*installs, storage_.CustomFields());
    // Three events come from the prepared ones. The second install with id 42 has none left to
    // take and is made in the storage, and the result is still the same.
    EXPECT_EQ(Shown(&prepared), madeHere);
    EXPECT_TRUE(prepared.ByInstallId.empty()) << "every prepared event moved in";

    auto later = std::make_unique<hvScheduledInstall5>();
    later->InstallId = 44;
    later->Subject = "added after the read";
    later->StartTime = At(2009, 3, 20, 9);
    later->EndTime = At(2009, 3, 20, 10);
    // Put straight into the cached month, so this install is shown by a replacement although
    // nothing was prepared for it.
    cache.FindCachedMonth(3, 2009)->Installs.Add(std::move(later));
    const std::vector<TSchedulerEventData> withLater = Shown(nullptr);
    ASSERT_EQ(withLater.size(), 6u);
    // Prepared again, because the replacement above moved the events out and left the map empty.
    prepared = PrepareEvents(*installs, storage_.CustomFields());
    EXPECT_EQ(Shown(&prepared), withLater);

    std::vector<TCustomFieldDef> otherFields = storage_.CustomFields();
    // One definition short, so these fields no longer equal the ones of the storage.
    otherFields.pop_back();
    prepared = PrepareEvents(*installs, otherFields);
    // The events prepared for other fields are passed over and all are made from the installs, so
    // what is shown does not change.
    EXPECT_EQ(Shown(&prepared), withLater);
    EXPECT_EQ(prepared.ByInstallId.size(), 3u) << "none taken";
}

} // namespace
} // namespace torvane::test
