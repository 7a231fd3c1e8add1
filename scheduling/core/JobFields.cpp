/*
 * Copies an appointment's custom fields into a plain struct and back, and joins the parts of a
 * vehicle into one line. The chassis changes form on the way: the appointment holds a Boolean, the
 * struct one of two fixed texts. A field added to the struct has to be handled in both the reading
 * and the writing function to survive a round trip.
 */
#include "scheduling/core/JobFields.h"

#include <cstdlib>

#include "platform/SysUtils.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/core/StorageScopes.h"

namespace torvane {

bool IsRightHandDrive(const std::string& chassisText) { return SameTextAscii(chassisText, kRightHandDriveText); }

TJobFields ReadJobFields(const TSchedulerEvent& event) {
    TJobFields fields;
    fields.Make = event.CustomText(kMakeField);
    fields.Model = event.CustomText(kModelField);
    // The year may be held as a number or as text; any other kind of value leaves Year empty.
    const TCustomValue year = event.GetCustomFieldValue(kYearField);
    if (const auto* number = std::get_if<std::int32_t>(&year))
        fields.Year = *number;
    else if (const auto* text = std::get_if<std::string>(&year)) {
        // A stored text that is no number counts as no year.
        const std::string trimmed = Trim(*text);
        char* end = nullptr;
        const long value = std::strtol(trimmed.c_str(), &end, 10);
        // The whole text has to be consumed: " 2015 " gives 2015, "2015a" gives no year. The test
        // for empty is needed because strtol stops at the terminator there too and would answer 0.
        if (!trimmed.empty() && end && *end == '\0')
            fields.Year = static_cast<std::int32_t>(value);
    }
    fields.BodyType = event.CustomText(kBodyTypeField);
    fields.TrimLevel = event.CustomText(kTrimLevelField);
    fields.Chassis = event.CustomBoolean(kChassisField, false) ? kRightHandDriveText : kLeftHandDriveText;
    fields.Color = event.CustomText(kColorField);
    fields.VINNumber = event.CustomText(kVINNumberField);
    fields.Odometer = event.CustomText(kOdometerField);
    fields.License = event.CustomText(kLicenseField);
    fields.StockNumber = event.CustomText(kStockNumberField);
    fields.RONumber = event.CustomText(kRONumberField);
    fields.Notes = event.CustomText(kNotesField);
    return fields;
}

void WriteJobFields(TSchedulerEvent& event, const TJobFields& fields) {
    // Declared before the first write, so that all the writes below fall into one edit.
    TEventEditScope edit(event);
    event.SetCustomFieldValue(kMakeField, fields.Make);
    event.SetCustomFieldValue(kModelField, fields.Model);
    event.SetCustomFieldValue(kYearField, fields.Year.value_or(-1));
    event.SetCustomFieldValue(kBodyTypeField, fields.BodyType);
    event.SetCustomFieldValue(kTrimLevelField, fields.TrimLevel);
    // Any other text, an empty one included, is stored as False and so reads back as the left-hand
    // text.
    event.SetCustomFieldValue(kChassisField, IsRightHandDrive(fields.Chassis));
    event.SetCustomFieldValue(kColorField, fields.Color);
    event.SetCustomFieldValue(kVINNumberField, fields.VINNumber);
    event.SetCustomFieldValue(kOdometerField, fields.Odometer);
    event.SetCustomFieldValue(kLicenseField, fields.License);
    event.SetCustomFieldValue(kNotesField, fields.Notes);
    event.SetCustomFieldValue(kStockNumberField, fields.StockNumber);
    event.SetCustomFieldValue(kRONumberField, fields.RONumber);
}

std::string VehicleDescription(const std::string& year, const std::string& make, const std::string& model,
                               const std::string& bodyType, const std::string& trimLevel) {
    std::string text;
    for (const std::string* part : {&year, &make, &model, &bodyType, &trimLevel}) {
        const std::string trimmed = Trim(*part);
        if (trimmed.empty())
            continue;
        // The parts "2015", " A ", "" and "B" give "2015 A B".
        text += (text.empty() ? "" : " ") + trimmed;
    }
    return text;
}

} // namespace torvane
