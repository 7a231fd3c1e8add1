#pragma once
// The shop's settings on a scheduler view, shared by the schedule page and
// the check-schedule dialog.
#include "scheduling/core/SchedulerViewSettings.h"

namespace torvane {

class TSchedulerDayView;
class TSchedulerStorage;
class TSchedulingData;

// Reads the storage's bays again and gives them the shop's work times and
// work days, shows the work time only when so set and as many bays per page
// as set. Answers the view settings used (week start, work times and days).
TSchedulerViewSettings SetUpSchedulerView(TSchedulingData& scheduling, TSchedulerDayView& scheduler,
                                          TSchedulerStorage& storage);

} // namespace torvane
