#pragma once
// What one row of the schedule search's result grid shows of a found
// appointment: its texts as the grid draws them, the times, flags and
// numbers as values for the grid to format and sort.
#include <cstdint>
#include <string>
#include <vector>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/SchedulerStorage.h"

namespace torvane {

struct TScheduleResultRow {
    std::string Subject;
    std::string Description;
    std::string Bays;
    std::string Installers;
    TDateTime Start = 0;
    TDateTime End = 0;
    std::string Label;
    std::string State;
    bool AllDay = false;
    bool Reminder = false;
    std::int32_t ReminderTime = 0;
    std::string Notes;
    std::string VehicleMake;
    std::string Model;
    std::int32_t Year = 0;
    std::string BodyType;
    std::string TrimLevel;
    std::string Color;
    std::string VINNumber;
    std::string Odometer;
    std::string License;
    std::string VehicleNotes;
    std::string Chassis;
};

// The bays by their names among the resources, the installers' names joined
// by ", ", the caption of the label of the appointment's colour (empty when
// none has it), the state's current text (1 tentative, 2 busy, 3 out of
// office, anything else free), and the vehicle's fields (empty without one).
TScheduleResultRow ScheduleResultRow(hvScheduledInstall5& install, const std::vector<TSchedulerResource>& bays);

} // namespace torvane
