#pragma once
// The refresh intervals the accounting time-out page offers: four positions
// per bar, one table for the cached lists and one for the month cache of
// appointments, each position with its milliseconds and its hint.
#include <cstdint>
#include <string>

namespace torvane {

enum class TTimeOutTable { Lists, Appointments };

inline constexpr int kTimeOutPositions = 4;

// The position of a stored value; 0 for a value the table does not hold.
int TimeOutPosition(TTimeOutTable table, std::int32_t milliseconds);
// The value of a position (clamped to 0 .. 3).
std::int32_t TimeOutValue(TTimeOutTable table, int position);
// The hint of a position ("Every hour").
std::string TimeOutHint(TTimeOutTable table, int position);

} // namespace torvane
