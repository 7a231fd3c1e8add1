#pragma once
// What a printed work order, invoice or estimate shows of its scheduled
// install: whether the appointment is scheduled at all, its installers and
// bays as text, and the vehicle, appointment and work blocks.
#include <functional>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/SchedulerStorage.h"

namespace torvane {

class TEventLabels;
struct TPrintedAppointment;

// "EventScheduled" when set, else whether the appointment has an install id.
bool IsEventScheduled(const TSchedulerEvent& event);
// The installers' names joined by ", ".
std::string GetInstallersText(const hvEmployeeArray& installers);
// The names of the install's bays among the resources, joined by ", ".
std::string GetBayNames(const hvScheduledInstall5& install, const std::vector<TSchedulerResource>& resources);
// "2009 Honda Civic Sedan EX" (year, make, model, body, trim; trimmed), or
// "Unknown Vehicle" without a make.
std::string VehicleLineText(const hvScheduledVehicle3& vehicle);

// How the page writes a date and a time of day (the desktop's formats).
struct TPrintTimeTexts {
    std::function<std::string(TDateTime)> Date;
    std::function<std::string(TDateTime)> Time;
};

// The appointment blocks of the event, read through the scheduled install
// the event maps to (with the working installers), the document's sales rep
// and the label of the install's colour.
TPrintedAppointment PrintedAppointmentOf(const TSchedulerEvent& event, const hvEmployeeArray& installers,
                                         const std::string& salesRep, const TEventLabels& labels,
                                         const TPrintTimeTexts& texts);

} // namespace torvane
