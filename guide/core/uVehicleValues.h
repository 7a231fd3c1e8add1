#pragma once
// Texts of a vehicle's content as the program shows them: vehicle titles and
// descriptions, attribute values with their units (imperial as received, or
// converted to metric), and forum topic subjects without the vehicle prefix
// the forum puts in front of them. Plain functions, no remote calls.
#include <cstdint>
#include <string>

namespace torvane {

class hvVehicle;

// One row of the unit table: attribute values of this type are measured in
// the imperial unit; Factor converts one imperial unit to metric units.
struct TUnitConversion {
    std::int32_t AttributeTypeId;
    double Factor;
    const char* MetricLabel;
    const char* ImperialLabel;
};

// The first row of the table for the attribute type; null for types that
// carry no unit.
const TUnitConversion* FindUnitConversion(std::int32_t attributeTypeId);

// The value text of an attribute of the conversion's type as shown:
// inch marks removed, dimensions written "A X B", then either the imperial
// label appended ("12 X 8 (inches)") or, with Metric, every number converted
// and the metric label appended ("304.8 X 203.2 (mm)"). A metric value with
// a part that is no number keeps its text without a label.
std::string ConvertAttributeValueText(const std::string& text, const TUnitConversion& conversion, bool metric);

// A number as the converted values write it: up to 15 significant digits,
// "." as the decimal separator, no trailing zeros.
std::string FormatUnitNumber(double value);

// Subject without Prefix and the one character after it, when Subject begins
// with Prefix (compared in upper case) and is longer than Prefix plus one
// character; otherwise Subject unchanged.
std::string StripSubjectPrefix(const std::string& subject, const std::string& prefix);

// "<year> <make> <model> <body type>", then " <trim>" when there is a trim.
std::string FormatVehicleDescriptionText(hvVehicle& vehicle);

// "<year> <make> <model> <body type> <trim>" trimmed, then
// " (RIGHT HAND DRIVE)" for a right-hand-drive vehicle.
std::string FormatVehicleTitleText(hvVehicle& vehicle, bool rightHandDrive);

// The rights notice of the About box: "Copyright © <year> <maker>. All
// rights reserved." with exactly one "." after the maker's name, also when
// the name ends in one.
std::string FormatRightsNotice(const std::string& maker, int year);

} // namespace torvane
