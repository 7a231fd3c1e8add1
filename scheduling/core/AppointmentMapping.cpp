/*
 * Copies appointments between the calendar's events and the scheduling service's installs, one
 * group of fields at a time, and fills a storage from the cached months. Each event made from an
 * install goes through ScheduledInstallToEvent, either ahead of time in PrepareEvents or while the
 * storage is filled, so both routes give the same event. ReplaceSpanEvents uses prepared events
 * only when their custom fields equal the storage's. The remaining functions turn an event into
 * text or search its storage for a twin.
 */
#include "AppointmentMapping.h"

#include <algorithm>
#include <cmath>

#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/JobFields.h"
#include "scheduling/core/SchedulingRules.h"
#include "scheduling/core/StorageScopes.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// Works on a copy, so the event keeps its own order of resources and two events can be compared as
// sets of bays.
std::vector<std::int32_t> SortedResources(const TSchedulerEvent& event) {
    std::vector<std::int32_t> ids = event.Data().ResourceIds;
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// The two sides name things differently: the caption becomes the Subject, the location the
// Description and the message the Notes. WriteEventFields must keep the same pairs, or a round
// trip would swap texts.
void ReadEventFields(hvScheduledInstall5& install, const TSchedulerEvent& event) {
    const TSchedulerEventData& data = event.Data();
    install.Subject = data.Caption;
    install.Description = data.Location;
    install.LabelColor = data.LabelColor;
    install.StartTime = data.Start;
    install.EndTime = data.Finish;
    install.AllDayEvent = data.AllDay;
    install.Reminder = data.Reminder;
    install.ReminderTime = data.ReminderMinutes;
    install.State = data.State;
    install.Notes = data.Message;
}

void WriteEventFields(const hvScheduledInstall5& install, TSchedulerEvent& event) {
    // Nests inside the edit ScheduledInstallToEvent holds open, and gives a direct caller an edit
    // of its own.
    const TEventEditScope edit(event);
    event.SetCaption(install.Subject);
    event.SetLocation(install.Description);
    event.SetLabelColor(install.LabelColor);
    // Start before finish, as the calendar keeps a finish after its start.
    event.SetStart(install.StartTime);
    event.SetFinish(install.EndTime);
    event.SetAllDay(install.AllDayEvent);
    event.SetReminder(install.Reminder);
    event.SetReminderMinutes(install.ReminderTime);
    event.SetState(install.State);
    event.SetMessage(install.Notes);
}

// The vehicle and job fields are read and written by one mapping, the job
// page's (JobFields.h); these only move them into and out of the install.
void ReadVehicleFields(hvScheduledInstall5& install, const TSchedulerEvent& event) {
    const TJobFields fields = ReadJobFields(event);
    hvScheduledVehicle3& vehicle = *install.GetScheduledVehicle();
    vehicle.Make = fields.Make;
    vehicle.Model = fields.Model;
    vehicle.BodyType = fields.BodyType;
    vehicle.TrimLevel = fields.TrimLevel;
    vehicle.Color = fields.Color;
    vehicle.VINNumber = fields.VINNumber;
    vehicle.Odometer = fields.Odometer;
    vehicle.License = fields.License;
    vehicle.StockNumber = fields.StockNumber;
    if (fields.Year)
        vehicle.Year = *fields.Year;
    vehicle.RightHandDrive = IsRightHandDrive(fields.Chassis);
    install.RONumber = fields.RONumber;
    vehicle.Notes = fields.Notes;
}

void WriteVehicleFields(const hvScheduledInstall5& install, TSchedulerEvent& event) {
    // The generated getters create the vehicle on first use.
    const hvScheduledVehicle3& vehicle = *const_cast<hvScheduledInstall5&>(install).GetScheduledVehicle();
    TJobFields fields;
    fields.Make = vehicle.Make;
    fields.Model = vehicle.Model;
    fields.Year = vehicle.Year;
    fields.BodyType = vehicle.BodyType;
    fields.TrimLevel = vehicle.TrimLevel;
    // The install keeps only a yes or no, so an event whose chassis was empty comes back from a
    // round trip with the left-hand text.
    fields.Chassis = vehicle.RightHandDrive ? kRightHandDriveText : kLeftHandDriveText;
    fields.Color = vehicle.Color;
    fields.VINNumber = vehicle.VINNumber;
    fields.Odometer = vehicle.Odometer;
    fields.License = vehicle.License;
    fields.StockNumber = vehicle.StockNumber;
    fields.RONumber = install.RONumber;
    fields.Notes = vehicle.Notes;
    WriteJobFields(event, fields);
}

void EventToScheduledInstall(hvScheduledInstall5& install, const TSchedulerEvent& event,
                             const hvEmployeeArray& installers) {
    // The 0 given for an empty field is the same value HasInstallId reads as not yet stored.
    install.InstallId = event.CustomInteger(kInstallIdField, 0);
    ReadEventFields(install, event);
    install.WorkOrderId = event.CustomText(kWorkOrderIdField);
    install.CustomerId = event.CustomText(kCustomerIdField);
    ReadVehicleFields(install, event);
    install.Bays = EventBayIds(event.Storage(), event);
    install.GetInstallers()->Assign(&installers);
}

void ScheduledInstallToEvent(const hvScheduledInstall5& install, TSchedulerEvent& event) {
    // Held across all the steps below, so the id, properties, vehicle and bays belong to one edit.
    const TEventEditScope edit(event);
    event.SetCustomFieldValue(kInstallIdField, install.InstallId);
    WriteEventFields(install, event);
    event.SetCustomFieldValue(kWorkOrderIdField, install.WorkOrderId);
    event.SetCustomFieldValue(kCustomerIdField, install.CustomerId);
    WriteVehicleFields(install, event);
    AddEventBayIds(event, install.Bays);
}

TPreparedEvents PrepareEvents(const hvScheduledInstall5Array& installs, const std::vector<TCustomFieldDef>& fields) {
    TPreparedEvents prepared;
    prepared.Fields = fields;
    // The events are made in a storage of their own, by the one mapping the
    // window's thread uses, so they come out the same.
    TSchedulerStorage scratch;
    // Defined before the first event is made, as the mapping writes into these fields, and in the
    // given order, as ReplaceSpanEvents compares the whole list with the storage's.
    for (const TCustomFieldDef& field : fields)
        scratch.AddCustomField(field.Name, field.Type);
    prepared.ByInstallId.reserve(static_cast<std::size_t>(installs.Count()));
    for (int i = 0; i < installs.Count(); ++i) {
        const hvScheduledInstall5* install = installs.GetItems(i);
        // The first install of an id wins. A later one with the same id is not prepared, and
        // AddInstallEvent makes its event from the install itself.
        if (!install || prepared.ByInstallId.contains(install->InstallId))
            continue;
        TSchedulerEvent* event = scratch.AddEvent({});
        ScheduledInstallToEvent(*install, *event);
        // The data has to be taken before ClearEvents, which drops the event the pointer refers
        // to. Clearing on each round keeps the scratch storage at one event however long the read
        // is.
        prepared.ByInstallId.emplace(install->InstallId, event->Data());
        scratch.ClearEvents();
    }
    return prepared;
}

namespace {

// The install's event moved out of the prepared ones, else made here.
TSchedulerEvent* AddInstallEvent(TSchedulerStorage& storage, const hvScheduledInstall5& install,
                                 TPreparedEvents* prepared) {
    if (prepared) {
        // Extracting uses a prepared event up. If id 7 occurs twice in the cached months, the
        // first takes the prepared data and the second finds no node and is mapped below.
        if (auto node = prepared->ByInstallId.extract(install.InstallId))
            return storage.AddEvent(std::move(node.mapped()));
    }
    TSchedulerEvent* event = storage.AddEvent({});
    // The storage may answer null; that is passed on, and AddCachedEvents leaves the install out
    // of its count.
    if (event)
        ScheduledInstallToEvent(install, *event);
    return event;
}

int AddCachedEvents(TSchedulerStorage& storage, const ThvCachedScheduleList& months,
                    const std::function<bool(const hvScheduledInstall5&)>& wanted,
                    TPreparedEvents* prepared = nullptr) {
    int added = 0;
    for (int m = 0; m < months.Count(); ++m) {
        const hvScheduledInstall5Array& installs = months.Items(m)->Installs;
        for (int i = 0; i < installs.Count(); ++i) {
            const hvScheduledInstall5* install = installs.GetItems(i);
            // The order of the tests matters: an install that is not wanted never reaches
            // AddInstallEvent, so it neither adds an event nor uses up a prepared one.
            if (install && wanted(*install) && AddInstallEvent(storage, *install, prepared))
                ++added;
        }
    }
    return added;
}

// Both ends belong to the span. Removal and adding share this test, so an event starting exactly
// at span.End is removed and made again rather than left beside its new copy.
bool InSpan(TDateTime start, const TScheduleSpan& span) { return start >= span.Start && start <= span.End; }

} // namespace

int AddCachedMonthEvents(TSchedulerStorage& storage, const ThvCachedScheduleList& months) {
    return AddCachedEvents(storage, months, [](const hvScheduledInstall5&) { return true; });
}

int ReplaceSpanEvents(TSchedulerStorage& storage, const ThvCachedScheduleList& months, const TScheduleSpan& span,
                      TPreparedEvents* prepared) {
    // Has to run before the adding, since the new events start within the same span and would be
    // removed too.
    storage.RemoveEventsIf([&span](const TSchedulerEvent& event) { return InSpan(event.Data().Start, span); });
    // Prepared data was laid out for the fields it was made with. If the storage's list differs in
    // any way, it is ignored and the events are made here, which is slower but gives the same
    // result.
    if (prepared && prepared->Fields != storage.CustomFields())
        prepared = nullptr;
    return AddCachedEvents(
        storage, months, [&span](const hvScheduledInstall5& install) { return InSpan(install.StartTime, span); },
        prepared);
}

std::string FormatScheduleMemo(const TSchedulerEvent& event, const hvEmployeeArray& installers,
                               const std::string& installersTerm) {
    const TDecodedDateTime start = DecodeDateTime(event.Data().Start);
    // Hours run from 0 to 23: 0 gives 12 am, 12 gives 12 pm, and 14 gives 14 % 12 = 2 pm.
    const int hour12 = start.hour % 12 == 0 ? 12 : start.hour % 12;
    char date[32];
    char time[32];
    std::snprintf(date, sizeof date, "%d/%d/%d", start.month, start.day, start.year);
    std::snprintf(time, sizeof time, "%d:%02d %s", hour12, start.minute, start.hour < 12 ? "am" : "pm");
    std::string memo = std::string("Installation") + " scheduled for " + date + " at " + time + ".";
    std::string names;
    int count = 0;
    for (int i = 0; i < installers.Count(); ++i) {
        const hvEmployee* installer = installers.GetItems(i);
        if (!installer)
            continue;
        // The count rises only for installers that are present, so a null entry leaves neither a
        // stray comma nor a false plural.
        names += (count++ > 0 ? ", " : "") + installer->Name;
    }
    // The term is made singular first and gets its "s" back for two or more: "Technicians" gives
    // "Technician: Ann" for one and "Technicians: Ann, Bob" for two. With nobody the memo ends
    // after the time.
    if (count > 0)
        memo += " " + Singularize(installersTerm) + (count > 1 ? "s" : "") + ": " + names;
    return memo;
}

std::string EventDetails(const TSchedulerEvent& event) {
    const TSchedulerEventData& data = event.Data();
    std::string details = data.Caption;
    if (!data.Location.empty())
        details += " (" + data.Location + ")";
    // The fallback needs both parts to be empty, as a location alone already fills the text.
    return details.empty() ? "No details available" : details;
}

const TSchedulerEvent* FindDuplicateEvent(const TSchedulerEvent& event) {
    const TSchedulerEventData& data = event.Data();
    // Sorted once here and compared with each other event's sorted list, so bays 2, 1 match 1, 2,
    // and two events without bays match as well.
    const std::vector<std::int32_t> bays = SortedResources(event);
    // Start and finish come from whole minutes; a millisecond absorbs the
    // rounding of the subtraction.
    constexpr double kMillisecond = 1.0 / 86400000;
    const TSchedulerStorage& storage = event.Storage();
    for (int i = 0; i < storage.EventCount(); ++i) {
        const TSchedulerEvent* other = storage.Event(i);
        if (other->Id() == event.Id())
            continue;
        const TSchedulerEventData& theirs = other->Data();
        // Times count in days, so the tolerance is about 0.00000001, while one minute is about
        // 0.0007: durations a minute apart never pass as equal. The starts are compared exactly,
        // with no subtraction to round them.
        if (theirs.Start == data.Start &&
            std::fabs((theirs.Finish - theirs.Start) - (data.Finish - data.Start)) < kMillisecond &&
            SortedResources(*other) == bays && theirs.Caption == data.Caption && theirs.Location == data.Location)
            return other;
    }
    return nullptr;
}

} // namespace torvane
