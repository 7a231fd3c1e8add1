#pragma once
// The job and vehicle details an appointment keeps in its custom fields, as
// the job page of the transaction editor reads and writes them.
#include <cstdint>
#include <optional>
#include <string>

namespace torvane {

class TSchedulerEvent;

// The texts the vehicle pickers show for a chassis.
inline constexpr const char* kRightHandDriveText = "RIGHT HAND DRIVE";
inline constexpr const char* kLeftHandDriveText = "LEFT HAND DRIVE";

struct TJobFields {
    std::string Make;
    std::string Model;
    // None: no year chosen (stored as -1) or none stored.
    std::optional<std::int32_t> Year;
    std::string BodyType;
    std::string TrimLevel;
    std::string Chassis;
    std::string Color;
    std::string VINNumber;
    std::string Odometer;
    std::string License;
    std::string StockNumber;
    std::string RONumber;
    std::string Notes;
};

// The steering side of a chassis text (any case).
bool IsRightHandDrive(const std::string& chassisText);

// The fields of an appointment: an empty "Year" gives none; "Chassis" True
// gives the right-hand text, empty or False the left-hand one.
TJobFields ReadJobFields(const TSchedulerEvent& event);
// Writes every field inside one edit of the appointment (closed also when a
// step fails); a missing year is written as -1.
void WriteJobFields(TSchedulerEvent& event, const TJobFields& fields);

// Year, make, model, body type and trim level joined by single spaces,
// without spaces at the ends or doubled for an empty part.
std::string VehicleDescription(const std::string& year, const std::string& make, const std::string& model,
                               const std::string& bodyType, const std::string& trimLevel);

} // namespace torvane
