/*
 * Sets up the custom fields that hold an appointment's job data in a storage, and tells a stored
 * appointment from a new one by its non-zero install id.
 */
#include "AppointmentFields.h"

namespace torvane {

void DefineAppointmentFields(TSchedulerStorage& storage) {
    using enum TCustomFieldType;
    static const TCustomFieldDef fields[] = {
        {kWorkOrderIdField, Text}, {kInstallIdField, Integer},      {kMakeField, Text},
        {kModelField, Text},       {kYearField, Integer},           {kBodyTypeField, Text},
        {kTrimLevelField, Text},   {kChassisField, Boolean},        {kColorField, Text},
        {kVINNumberField, Text},   {kOdometerField, Text},          {kLicenseField, Text},
        {kStockNumberField, Text}, {kRONumberField, Text},          {kNotesField, Text},
        {kCustomerIdField, Text},  {kEventScheduledField, Boolean},
    };
    // Clearing first lets the call be repeated on one storage: the list ends up as this table,
    // with nothing doubled.
    storage.ClearCustomFields();
    for (const TCustomFieldDef& field : fields)
        storage.AddCustomField(field.Name, field.Type);
}

bool HasInstallId(const TSchedulerEvent& event) { return event.CustomInteger(kInstallIdField, 0) != 0; }

} // namespace torvane
