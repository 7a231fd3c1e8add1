#pragma once
// How a storage event (an appointment of the calendar) and a scheduled
// install of the scheduling service map onto each other, the work-order memo
// that mirrors an appointment's schedule, the duplicate test of the debug
// safeguards, and the events of a read made away from the window's thread.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/core/hvScheduleCacher.h"

namespace torvane {

// The standard properties (caption, location, message, label colour, start,
// finish, all-day, reminder and its minutes, state), one way or the other.
void ReadEventFields(hvScheduledInstall5& install, const TSchedulerEvent& event);
void WriteEventFields(const hvScheduledInstall5& install, TSchedulerEvent& event);
// The vehicle fields, the job's notes and the repair-order number, through
// the job fields' one mapping (ReadJobFields, WriteJobFields). An empty
// "Year" leaves the install's year as it was; an empty "Chassis" is no
// right-hand drive.
void ReadVehicleFields(hvScheduledInstall5& install, const TSchedulerEvent& event);
void WriteVehicleFields(const hvScheduledInstall5& install, TSchedulerEvent& event);

// The whole install from the event: id (empty gives 0), properties, work
// order and customer, vehicle, the event's bays among the storage's
// resources, and a copy of the installers. Company and links stay unset.
void EventToScheduledInstall(hvScheduledInstall5& install, const TSchedulerEvent& event,
                             const hvEmployeeArray& installers);
// The event from the install inside one edit (ended even when a step
// fails); the event joins each of the install's bays. Installers stay with
// the install.
void ScheduledInstallToEvent(const hvScheduledInstall5& install, TSchedulerEvent& event);

// The events of a read's installs, made where the read was made (a worker)
// so that the window's thread only moves them into the storage: each as
// ScheduledInstallToEvent makes it in a storage with these custom fields,
// by install id (the first install of an id read twice).
struct TPreparedEvents {
    std::vector<TCustomFieldDef> Fields;
    std::unordered_map<std::int32_t, TSchedulerEventData> ByInstallId;
};
TPreparedEvents PrepareEvents(const hvScheduledInstall5Array& installs, const std::vector<TCustomFieldDef>& fields);

// One new event per install of every cached month, in the cache's order;
// answers how many were made.
int AddCachedMonthEvents(TSchedulerStorage& storage, const ThvCachedScheduleList& months);
// After a read of the span was stored in the cache: the storage's events
// that start within the span are replaced, without notifications, by one new
// event per cached install of the span (the rest of the storage already
// shows the cache); answers how many were made. An install's prepared event,
// when given for the storage's fields, moves into the storage instead of
// being made here; pass them only while the cache holds the installs they
// were made from unchanged (an id does not show a change).
int ReplaceSpanEvents(TSchedulerStorage& storage, const ThvCachedScheduleList& months, const TScheduleSpan& span,
                      TPreparedEvents* prepared = nullptr);

// "Installation scheduled for 3/7/2009 at 2:05 pm." and, with installers,
// " Technicians: Ann, Bob" (the singular for one).
std::string FormatScheduleMemo(const TSchedulerEvent& event, const hvEmployeeArray& installers,
                               const std::string& installersTerm = "Technicians");

// "Caption (Location)", either part alone, or "No details available".
std::string EventDetails(const TSchedulerEvent& event);
// Another event of the event's storage with the same start, duration, bays,
// caption and location (texts with case); null when there is none.
const TSchedulerEvent* FindDuplicateEvent(const TSchedulerEvent& event);

} // namespace torvane
