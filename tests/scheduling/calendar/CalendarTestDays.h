#pragma once
// The day the calendar tests schedule on (Friday, 19 December 2025) and an
// hour, both in days as TDateTime counts them.

namespace torvane::test {

inline constexpr double kDay = 46010;
inline constexpr double kHour = 1.0 / 24;

} // namespace torvane::test
