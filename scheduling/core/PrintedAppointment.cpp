/*
 * Turns a scheduler event into the text blocks of a printed page. PrintedAppointmentOf maps the
 * event into a local install and builds the blocks from it, adding the sales rep, the label
 * captions and the bay names found through the event's storage. IsEventScheduled stands apart from
 * that path and reads the event's custom fields directly.
 */
#include "PrintedAppointment.h"

#include <variant>

#include "sales/core/PrintedPageContent.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/AppointmentMapping.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulingRules.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

bool IsEventScheduled(const TSchedulerEvent& event) {
    const TCustomValue scheduled = event.GetCustomFieldValue(kEventScheduledField);
    // A stored value decides, even a false one on an event that has an install id. The id counts
    // only when the field holds no value (monostate).
    if (!std::holds_alternative<std::monostate>(scheduled))
        return event.CustomBoolean(kEventScheduledField, false);
    return !std::holds_alternative<std::monostate>(event.GetCustomFieldValue(kInstallIdField));
}

std::string GetInstallersText(const hvEmployeeArray& installers) {
    std::string text;
    for (int at = 0; at < installers.Count(); ++at) {
        if (at > 0)
            text += ", ";
        text += installers[at]->Name;
    }
    return text;
}

std::string GetBayNames(const hvScheduledInstall5& install, const std::vector<TSchedulerResource>& resources) {
    return BayIdsToNames(install.Bays, resources);
}

std::string VehicleLineText(const hvScheduledVehicle3& vehicle) {
    if (vehicle.Make.empty())
        return "Unknown Vehicle";
    // Trim drops the blanks that empty trailing fields leave: without a trim level the line ends
    // in "Civic Sedan", with no space after it.
    return Trim(Format("%d %s %s %s %s", vehicle.Year, vehicle.Make.c_str(), vehicle.Model.c_str(),
                       vehicle.BodyType.c_str(), vehicle.TrimLevel.c_str()));
}

TPrintedAppointment PrintedAppointmentOf(const TSchedulerEvent& event, const hvEmployeeArray& installers,
                                         const std::string& salesRep, const TEventLabels& labels,
                                         const TPrintTimeTexts& texts) {
    hvScheduledInstall5 install;
    // Must run before the reads below, which take the vehicle, installers and times from the
    // filled install.
    EventToScheduledInstall(install, event, installers);
    const hvScheduledVehicle3& vehicle = *install.GetScheduledVehicle();
    TPrintedAppointment printed;
    printed.VehicleLines = {
        VehicleLineText(vehicle),         "Color: " + vehicle.Color,
        "VIN#: " + vehicle.VINNumber,     "Odometer: " + vehicle.Odometer,
        "License: " + vehicle.License,    "Stock#: " + vehicle.StockNumber,
        "RO Number: " + install.RONumber, "Technicians: " + GetInstallersText(*install.GetInstallers())};
    printed.VehicleNotes = vehicle.Notes;

    // A negative index means no label has this colour; the line then reads "Label: " with no
    // caption.
    const int label = labels.IndexOfColor(install.LabelColor);
    // An all-day event prints this in place of its start time and leaves the end line empty, so
    // the list has six entries either way.
    std::string start = "All day appointment";
    std::string end;
    if (!install.AllDayEvent) {
        start = "Start Time: " + texts.Time(install.StartTime);
        end = "End Time: " + texts.Time(install.EndTime);
    }
    printed.AppointmentLines = {"Sales Rep: " + salesRep,
                                "Date: " + texts.Date(install.StartTime),
                                GetBayNames(install, event.Storage().Resources()),
                                "Label: " + (label < 0 ? std::string() : labels.Item(label).Caption),
                                start,
                                end};
    printed.Work = install.Subject + "\n" + install.Description;
    printed.Notes = install.Notes;
    return printed;
}

} // namespace torvane
