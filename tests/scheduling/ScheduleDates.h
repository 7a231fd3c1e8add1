#pragma once
// Dates of the scheduling tests as the calendar keeps them: days since
// 1899-12-30 with the time of day as the fraction.
#include <chrono>

#include "platform/SysUtils.h"

namespace torvane::test {

inline TDateTime At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)};
    const sys_days epoch{std::chrono::year(1899) / December / 30};
    return static_cast<double>((date - epoch).count()) + (hour * 60 + minute) / 1440.0;
}

} // namespace torvane::test
