/*
 * Flattens a found install into a row of plain values for the result grid. ScheduleResultRow
 * copies the install's own fields and uses the helpers to turn bays, installers, label colour and
 * state into text. Missing installers, labels or vehicles give empty texts rather than errors.
 */
#include "scheduling/core/ScheduleResultRow.h"

#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "scheduling/core/SchedulingRules.h"

namespace torvane {

namespace {

std::string InstallerNames(hvEmployeeArray* installers) {
    std::string names;
    // The null test is part of the loop condition, so an install without an installer list gives
    // an empty text.
    for (int i = 0; installers && i < installers->Count(); ++i) {
        // Null entries are skipped, and the separator depends on the text so far, not on the
        // index: a null first entry followed by "Ann" and "Bob" gives "Ann, Bob".
        if (const hvEmployee* installer = installers->GetItems(i))
            names += (names.empty() ? "" : ", ") + installer->Name;
    }
    return names;
}

std::string LabelCaption(std::int32_t color) {
    const int index = EventLabels().IndexOfColor(color);
    // A negative index means no label has the colour, so it must not reach Item.
    return index < 0 ? std::string() : EventLabels().Item(index).Caption;
}

const std::string& StateText(std::int32_t state) {
    switch (state) {
    case 1:
        return SchedulerText(TSchedulerTextId::StateTentative);
    case 2:
        return SchedulerText(TSchedulerTextId::StateBusy);
    case 3:
        return SchedulerText(TSchedulerTextId::StateOutOfOffice);
    default:
        return SchedulerText(TSchedulerTextId::StateFree);
    }
}

} // namespace

TScheduleResultRow ScheduleResultRow(hvScheduledInstall5& install, const std::vector<TSchedulerResource>& bays) {
    TScheduleResultRow row;
    row.Subject = install.Subject;
    row.Description = install.Description;
    row.Bays = BayIdsToNames(install.Bays, bays);
    row.Installers = InstallerNames(install.GetInstallers());
    row.Start = install.StartTime;
    row.End = install.EndTime;
    row.Label = LabelCaption(install.LabelColor);
    // StateText returns a reference to the shared text; the row takes its own copy, so a later
    // change of that text does not alter it.
    row.State = StateText(install.State);
    row.AllDay = install.AllDayEvent;
    row.Reminder = install.Reminder;
    row.ReminderTime = install.ReminderTime;
    row.Notes = install.Notes;
    bool rightHandDrive = false;
    if (const hvScheduledVehicle3* vehicle = install.GetScheduledVehicle()) {
        row.VehicleMake = vehicle->Make;
        row.Model = vehicle->Model;
        row.Year = vehicle->Year;
        row.BodyType = vehicle->BodyType;
        row.TrimLevel = vehicle->TrimLevel;
        row.Color = vehicle->Color;
        row.VINNumber = vehicle->VINNumber;
        row.Odometer = vehicle->Odometer;
        row.License = vehicle->License;
        row.VehicleNotes = vehicle->Notes;
        rightHandDrive = vehicle->RightHandDrive;
    }
    // Chosen outside the vehicle block, so an appointment without a vehicle also reads "LEFT HAND
    // DRIVE".
    row.Chassis = rightHandDrive ? "RIGHT HAND DRIVE" : "LEFT HAND DRIVE";
    return row;
}

} // namespace torvane
