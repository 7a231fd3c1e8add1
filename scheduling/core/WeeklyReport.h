#pragma once
// The weekly market report's dates: the alert after the first activation
// and the report command's picture follow them.
#include "platform/SysUtils.h"

namespace torvane {

// The date (midnight) of the last day of the previous week (weeks run
// Monday to Sunday): the weekly report counts as submitted on or after it.
TDateTime LastWeekEndDate(TDateTime now);
// Whether the weekly report of the previous week was submitted (a
// submission date of 0 means never).
bool WeeklyReportSubmitted(TDateTime lastSubmission, TDateTime now);

} // namespace torvane
