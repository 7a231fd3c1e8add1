#pragma once
// The rows of the vehicle browse grid: one per chassis (one vehicle) of a
// make, walked from the vehicle tree in list order (models, years, body
// types, trims, chassis). The row count is known before the walk, so the
// rows are reserved once and filling a make is linear in its vehicles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

class ThvMake;

struct TVehicleBrowseRow {
    std::int32_t VehicleId = 0;
    std::int32_t ModelId = 0;
    std::string Model;
    std::int32_t Year = 0;
    std::int32_t BodyTypeId = 0;
    std::string BodyType;
    // The trim level; a single blank for a vehicle without one.
    std::string TrimLevel;
    bool RightHandDrive = false;
    // Empty when the chassis has no date or one that cannot be read.
    std::optional<TDateTime> Created;
    std::optional<TDateTime> Updated;
};

struct TVehicleBrowseRows {
    std::vector<TVehicleBrowseRow> Rows;
    bool HasRightHandDrive = false;
    bool HasLeftHandDrive = false;
    // The Chassis column is offered only when the make has vehicles of
    // both drive sides.
    bool ShowsChassis() const { return HasRightHandDrive && HasLeftHandDrive; }
};

// The number of chassis below the make.
int CountMakeChassis(const ThvMake& make);
// Every vehicle of the make as it stands in the tree; loads nothing.
TVehicleBrowseRows MakeBrowseRows(const ThvMake& make);
// A chassis date ("m/d/yyyy"); empty for an empty text or one that is no
// date, so that one bad date does not hide the rest of the make.
std::optional<TDateTime> ChassisDate(const std::string& text);

} // namespace torvane
