#pragma once
// The scheduling desk's plain rules: install bays as storage resources
// (names, pictures), the bay-id texts appointments keep their bays in, and
// the shop's options as the calendar shows them (label and state captions,
// first day of the week, work days).
#include <cstdint>
#include <string>
#include <vector>

#include "remote/scheduling/hvScheduling_Intf.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerStorage.h"
#include "scheduling/core/SchedulerViewSettings.h"

namespace torvane {

// --- bays ---

// The picture of a bay in the shared image list: 1 to 7 choose one of the
// bay pictures, anything else the plain one.
int BayImageIndex(std::int32_t bayImageIndex);
// The bay's caption, or "Install Bay #<position>" (position from 1) when it
// has none.
std::string BayResourceName(const std::string& caption, int position);
TSchedulerResource BayResource(const hvInstallBay& bay, int position);

// The ids of a bay-id text ("3,5"): blanks removed, split at ",", pieces
// that are no integers skipped.
std::vector<std::int32_t> ParseBayIds(const std::string& text);
// The ids of the storage's resources the event is on, in resource order,
// joined by "," (empty for an event on no resource).
std::string EventBayIds(const TSchedulerStorage& storage, const TSchedulerEvent& event);
// Adds each id of the text to the event's resources (once each).
void AddEventBayIds(TSchedulerEvent& event, const std::string& text);
// The names of the resources of the text's ids, joined by ", " in the ids'
// order; ids without a resource give nothing.
std::string BayIdsToNames(const std::string& text, const std::vector<TSchedulerResource>& resources);

// --- options ---

// Each non-empty caption of the options' labels names the label at its
// position; an empty one leaves the label as it is.
void ApplyInstallLabelCaptions(hvSchedulingOptions3& options, TEventLabels& labels);
// Each non-empty state caption replaces both texts of its state.
void ApplyShowTimeAsTexts(hvSchedulingOptions3& options);
// Monday to Saturday as such; the system's choice and Sunday as the
// system's first day.
TFirstDayOfWeek FirstDayOfWeekFor(hvStartOfWeek startOfWeek);
TWeekDays WorkDaysFor(hvWorkDays& days);

} // namespace torvane
