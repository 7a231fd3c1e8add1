#pragma once
// The custom fields every appointment of a scheduling storage carries, by
// name and in order. The names are part of the stored format ("WordOrderId"
// is spelt so).
#include "scheduling/core/SchedulerStorage.h"

namespace torvane {

inline constexpr const char* kWorkOrderIdField = "WordOrderId";
inline constexpr const char* kInstallIdField = "InstallId";
inline constexpr const char* kMakeField = "Make";
inline constexpr const char* kModelField = "Model";
inline constexpr const char* kYearField = "Year";
inline constexpr const char* kBodyTypeField = "BodyType";
inline constexpr const char* kTrimLevelField = "TrimLevel";
inline constexpr const char* kChassisField = "Chassis";
inline constexpr const char* kColorField = "Color";
inline constexpr const char* kVINNumberField = "VINNumber";
inline constexpr const char* kOdometerField = "Odometer";
inline constexpr const char* kLicenseField = "License";
inline constexpr const char* kStockNumberField = "StockNumber";
inline constexpr const char* kRONumberField = "RONumber";
inline constexpr const char* kNotesField = "Notes";
inline constexpr const char* kCustomerIdField = "CustomerId";
inline constexpr const char* kEventScheduledField = "EventScheduled";

// Whether the appointment is stored on the scheduling service (it has an
// install id).
bool HasInstallId(const TSchedulerEvent& event);

// Clears the storage's custom fields and defines the seventeen appointment
// fields in their order.
void DefineAppointmentFields(TSchedulerStorage& storage);

} // namespace torvane
