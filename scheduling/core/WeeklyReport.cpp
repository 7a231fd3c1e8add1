#include "WeeklyReport.h"

#include <cmath>

namespace torvane {

TDateTime LastWeekEndDate(TDateTime now) {
    const double day = std::floor(now) - 7;
    // Day 0 (30 December 1899) was a Saturday: Monday is 1 ... Sunday 7.
    const long long weekday = ((static_cast<long long>(day) + 5) % 7 + 7) % 7 + 1;
    return day + static_cast<double>(7 - weekday);
}

bool WeeklyReportSubmitted(TDateTime lastSubmission, TDateTime now) {
    return lastSubmission != 0 && lastSubmission >= LastWeekEndDate(now);
}

} // namespace torvane
