/*
 * Turns times and bays into grid positions and back, keeping no state between calls. DaySlots and
 * DayColumns supply the rows and columns of a TTimeGridGeometry; ColumnsOfAppointment and
 * OverlapColumns then say where an appointment goes, and AppointmentRect turns that into pixels.
 * In the other direction HitTest maps a point to a slot and bay, and DragTarget builds on it to
 * move an appointment, while ResizeTarget works from the nearest slot edge. Times are converted to
 * whole minutes for the slot arithmetic.
 */
#include "scheduling/core/SchedulerLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace torvane {

namespace {

// A TDateTime counts days, so its fraction times 1440 gives minutes: 0.375 is minute 540, or 9:00.
constexpr double kMinutesPerDay = 24 * 60;

// Minutes are counted in whole numbers so slot edges never drift.
long long MinutesOf(TDateTime time) { return std::llround(time * kMinutesPerDay); }
TDateTime TimeOfMinutes(long long minutes) { return static_cast<double>(minutes) / kMinutesPerDay; }

// Rounds towards minus infinity where plain division rounds towards zero, so times before the
// first slot or before day 0 land in the slot below: -1 over 30 gives -1, not 0. It needs b above
// zero.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Zero or a negative length becomes 30, which keeps the divisions by slot length from dividing by
// zero.
int ValidSlotLength(int minutesPerSlot) { return minutesPerSlot > 0 ? minutesPerSlot : 30; }

} // namespace

int TTimeSlots::Count() const {
    int per = ValidSlotLength(MinutesPerSlot);
    // The span is at least one slot, so Count never returns 0 and the clamp in SlotOf has a valid
    // range. A partial last slot counts as whole: 570 minutes in slots of 60 give 10 rows.
    int span = std::max(LastMinute - FirstMinute, per);
    return (span + per - 1) / per;
}

int TTimeSlots::SlotOf(TDateTime timeOfDay) const {
    long long minute = MinutesOf(timeOfDay);
    long long slot = FloorDiv(minute - FirstMinute, ValidSlotLength(MinutesPerSlot));
    return static_cast<int>(std::clamp<long long>(slot, 0, Count() - 1));
}

TDateTime TTimeSlots::StartOf(int slot) const {
    return TimeOfMinutes(FirstMinute + static_cast<long long>(slot) * ValidSlotLength(MinutesPerSlot));
}

TTimeSlots DaySlots(int minutesPerSlot, bool workTimeOnly, TDateTime workStart, TDateTime workFinish) {
    TTimeSlots slots;
    slots.MinutesPerSlot = ValidSlotLength(minutesPerSlot);
    if (!workTimeOnly)
        return slots;
    int per = slots.MinutesPerSlot;
    long long first = std::clamp<long long>(MinutesOf(workStart), 0, 24 * 60);
    long long last = std::clamp<long long>(MinutesOf(workFinish), 0, 24 * 60);
    if (last <= first)
        return slots; // no sound work time: the whole day
    // The start rounds down and the finish up, so no work time is cut off: 8:15 to 17:10 in slots
    // of 30 becomes 480 to 1050, or 8:00 to 17:30. The finish is capped at midnight because a
    // length that does not divide the day, such as 50, would round 1440 up to 1450.
    slots.FirstMinute = static_cast<int>(FloorDiv(first, per) * per);
    slots.LastMinute = static_cast<int>(std::min<long long>((last + per - 1) / per * per, 24 * 60));
    return slots;
}

TDateTime SnapToSlot(TDateTime time, int minutesPerSlot) {
    long long per = ValidSlotLength(minutesPerSlot);
    return TimeOfMinutes(FloorDiv(MinutesOf(time), per) * per);
}

TWeekDay WeekDayOf(TDateTime date) {
    // Day 0, 30 December 1899, was a Saturday.
    auto day = static_cast<long long>(std::floor(date));
    // Day 0 gives 6 and day 1 gives 0. The second modulo is for dates before 1899, where % leaves
    // a negative remainder: day -10 gives -4, then 3.
    return static_cast<TWeekDay>(((day + 6) % 7 + 7) % 7);
}

std::vector<TDateTime> WeekDays(TDateTime date, TWeekDay firstDay, TWeekDays workDays, bool workDaysOnly) {
    TDateTime day = std::floor(date);
    // Days to step back to the start of the week. Adding 7 keeps it from going negative: weekday 0
    // in a week that starts on weekday 1 steps back 6 days.
    int back = (static_cast<int>(WeekDayOf(day)) - static_cast<int>(firstDay) + 7) % 7;
    std::vector<TDateTime> all, work;
    for (int i = 0; i < 7; ++i) {
        TDateTime each = day - back + i;
        all.push_back(each);
        if (workDays.Has(WeekDayOf(each)))
            work.push_back(each);
    }
    return workDaysOnly && !work.empty() ? work : all;
}

TDateTime ShownFinish(TDateTime start, TDateTime finish, bool allDay) {
    if (allDay)
        return std::floor(std::max(start, finish)) + 1;
    return std::max(start, finish);
}

TResourcePage ResourcesOnPage(int resourceCount, int perPage, int firstIndex) {
    if (resourceCount <= 0)
        return {};
    if (perPage <= 0 || perPage >= resourceCount)
        return {0, resourceCount};
    // The last page is filled up rather than left short: with 10 bays, 4 to a page and first index
    // 8, it starts at 6 and shows bays 6 to 9.
    int first = std::clamp(firstIndex, 0, resourceCount - perPage);
    return {first, perPage};
}

std::vector<std::int32_t> DayColumns(const std::vector<std::int32_t>& visibleResourceIds, TResourcePage page) {
    std::vector<std::int32_t> columns;
    int size = static_cast<int>(visibleResourceIds.size());
    // Both ends are clamped to the list, so a page worked out for a longer bay list yields fewer
    // bays, or none, instead of reading past the end.
    int first = std::clamp(page.First, 0, size);
    int last = std::clamp(page.First + page.Count, first, size);
    columns.assign(visibleResourceIds.begin() + first, visibleResourceIds.begin() + last);
    columns.push_back(kNoBayColumn);
    return columns;
}

std::vector<int> ColumnsOfAppointment(const std::vector<std::int32_t>& resourceIds,
                                      const std::vector<std::int32_t>& columns,
                                      const std::vector<std::int32_t>& knownResourceIds) {
    auto known = [&](std::int32_t id) {
        return std::find(knownResourceIds.begin(), knownResourceIds.end(), id) != knownResourceIds.end();
    };
    std::vector<int> result;
    // An empty bay list has no known id either, so such an appointment goes to the bay-less
    // column. Known bays that are off the page still count here, which keeps the appointment out
    // of that column.
    bool anyKnown = std::any_of(resourceIds.begin(), resourceIds.end(), known);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        bool drawn = anyKnown ? (columns[i] != kNoBayColumn &&
                                 std::find(resourceIds.begin(), resourceIds.end(), columns[i]) != resourceIds.end())
                              : columns[i] == kNoBayColumn;
        if (drawn)
            result.push_back(i);
    }
    return result;
}

// Places the spans greedily in start order. For 9-11, 9-10 and 10-12 the first takes column 0 and
// the second column 1; the third reuses column 1, which ended at 10, and all three get Count 2.
std::vector<TOverlapPlace> OverlapColumns(const std::vector<TTimeSpan>& spans) {
    std::vector<TOverlapPlace> places(spans.size());
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    auto finishOf = [&](std::size_t i) { return std::max(spans[i].Start, spans[i].Finish); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (spans[a].Start != spans[b].Start)
            return spans[a].Start < spans[b].Start;
        // With equal starts the longer span comes first and so takes the column further left.
        return finishOf(a) > finishOf(b);
    });
    // Each cluster of overlapping spans shares one set of columns; a span
    // takes the first column whose last span has ended.
    std::vector<TDateTime> columnEnds;
    std::vector<std::size_t> cluster;
    TDateTime clusterEnd = 0;
    // The width of a cluster is known only once its last span is placed, so Count is filled in
    // here for all its members.
    auto closeCluster = [&] {
        for (std::size_t i : cluster)
            places[i].Count = static_cast<int>(columnEnds.size());
        cluster.clear();
        columnEnds.clear();
    };
    for (std::size_t i : order) {
        // Spans come in start order, so one that starts at or after the latest end so far cannot
        // overlap any earlier span, and a new cluster begins.
        if (!cluster.empty() && spans[i].Start >= clusterEnd)
            closeCluster();
        auto free =
            std::find_if(columnEnds.begin(), columnEnds.end(), [&](TDateTime end) { return end <= spans[i].Start; });
        if (free == columnEnds.end()) {
            columnEnds.push_back(finishOf(i));
            places[i].Column = static_cast<int>(columnEnds.size()) - 1;
        } else {
            *free = finishOf(i);
            places[i].Column = static_cast<int>(free - columnEnds.begin());
        }
        clusterEnd = cluster.empty() ? finishOf(i) : std::max(clusterEnd, finishOf(i));
        cluster.push_back(i);
    }
    // The last cluster has no following span to close it; without this call its places would keep
    // Count 1.
    closeCluster();
    return places;
}

double TTimeGridGeometry::Width() const { return ColumnWidth * static_cast<double>(Columns.size() * Days.size()); }

double TTimeGridGeometry::Height() const { return SlotHeight * Slots.Count(); }

std::optional<TGridHit> HitTest(const TTimeGridGeometry& grid, double x, double y) {
    if (grid.Columns.empty() || grid.Days.empty() || grid.ColumnWidth <= 0 || grid.SlotHeight <= 0)
        return std::nullopt;
    double dx = x - grid.Left;
    double dy = y - grid.Top;
    // The right and bottom edges are outside, so a point there does not give a cell past the last
    // column or row.
    if (dx < 0 || dy < 0 || dx >= grid.Width() || dy >= grid.Height())
        return std::nullopt;
    int cell = static_cast<int>(dx / grid.ColumnWidth);
    int perDay = static_cast<int>(grid.Columns.size());
    TGridHit hit;
    // Cells run through all columns of one day before the next: with 3 columns a day, cell 7 is
    // day 2, column 1.
    hit.Day = cell / perDay;
    hit.Column = cell % perDay;
    hit.ResourceId = grid.Columns[hit.Column];
    int slot = std::min(static_cast<int>(dy / grid.SlotHeight), grid.Slots.Count() - 1);
    hit.Time = std::floor(grid.Days[hit.Day]) + grid.Slots.StartOf(slot);
    return hit;
}

std::optional<TRectF> AppointmentRect(const TTimeGridGeometry& grid, int day, int column, TTimeSpan span,
                                      TOverlapPlace place) {
    if (day < 0 || day >= static_cast<int>(grid.Days.size()) || column < 0 ||
        column >= static_cast<int>(grid.Columns.size()))
        return std::nullopt;
    TDateTime dayStart = std::floor(grid.Days[day]) + grid.Slots.StartOf(0);
    TDateTime dayEnd = std::floor(grid.Days[day]) + grid.Slots.StartOf(grid.Slots.Count());
    TDateTime finish = std::max(span.Start, span.Finish);
    // A span that ended exactly when the rows begin belongs to the time before, but a zero-length
    // span at that moment is still drawn.
    if (finish < dayStart || span.Start >= dayEnd || (finish == dayStart && finish > span.Start))
        return std::nullopt;
    double perMinute = grid.SlotHeight / ValidSlotLength(grid.Slots.MinutesPerSlot);
    double top = static_cast<double>(MinutesOf(std::max(span.Start, dayStart) - dayStart)) * perMinute;
    double bottom = static_cast<double>(MinutesOf(std::min(finish, dayEnd) - dayStart)) * perMinute;
    // With slots of 30 minutes and 20 pixels, a 10-minute appointment gets 20 pixels instead of
    // about 7. The top is then moved up where needed, so that a short one late in the last slot
    // stays inside the grid.
    double height = std::max(bottom - top, grid.SlotHeight);
    top = std::min(top, grid.Height() - grid.SlotHeight);
    int count = std::max(place.Count, 1);
    double width = grid.ColumnWidth / count;
    double x = grid.Left + grid.ColumnWidth * (day * static_cast<double>(grid.Columns.size()) + column) +
               width * std::clamp(place.Column, 0, count - 1);
    return TRectF{x, grid.Top + top, width, height};
}

std::optional<TDropTarget> DragTarget(const TTimeGridGeometry& grid, TDateTime start, TDateTime finish,
                                      const std::vector<std::int32_t>& resourceIds, const TGridHit& grabbed,
                                      double dropX, double dropY) {
    auto drop = HitTest(grid, dropX, dropY);
    if (!drop)
        return std::nullopt;
    TDropTarget target;
    // Both times are slot starts, so the appointment moves by whole slots and keeps its offset
    // within them: one at 9:10, grabbed in the 9:30 slot and dropped on 11:00, moves 90 minutes to
    // 10:40.
    long long moved = MinutesOf(drop->Time) - MinutesOf(grabbed.Time);
    target.Start = TimeOfMinutes(MinutesOf(start) + moved);
    target.Finish = TimeOfMinutes(MinutesOf(std::max(start, finish)) + moved);
    target.ResourceIds = resourceIds;
    auto& ids = target.ResourceIds;
    if (grabbed.ResourceId != drop->ResourceId) {
        ids.erase(std::remove(ids.begin(), ids.end(), grabbed.ResourceId), ids.end());
        if (grabbed.ResourceId == kNoBayColumn)
            ids.clear(); // the bay-less column stands for unknown ids too
        // An appointment already in the bay dropped on must not list it twice; it just loses the
        // bay it was grabbed in.
        if (drop->ResourceId != kNoBayColumn && std::find(ids.begin(), ids.end(), drop->ResourceId) == ids.end())
            ids.push_back(drop->ResourceId);
    }
    return target;
}

std::optional<TTimeSpan> ResizeTarget(const TTimeGridGeometry& grid, TTimeSpan span, TResizeEdge edge, int day,
                                      double y) {
    if (day < 0 || day >= static_cast<int>(grid.Days.size()) || grid.SlotHeight <= 0)
        return std::nullopt;
    double dy = y - grid.Top;
    // Unlike in HitTest the bottom edge counts as inside, so a finish can be dragged to the very
    // end of the last slot.
    if (dy < 0 || dy > grid.Height())
        return std::nullopt;
    // Rounds to the nearest slot edge rather than down to the slot: with 20-pixel slots, 33 pixels
    // down is edge 2.
    int edgeIndex = static_cast<int>(std::lround(dy / grid.SlotHeight));
    TDateTime at = std::floor(grid.Days[day]) + grid.Slots.StartOf(edgeIndex);
    TDateTime slot = TimeOfMinutes(ValidSlotLength(grid.Slots.MinutesPerSlot));
    TTimeSpan result{span.Start, std::max(span.Start, span.Finish)};
    if (edge == TResizeEdge::Start)
        result.Start = std::min(at, result.Finish - slot);
    else
        result.Finish = std::max(at, result.Start + slot);
    return result;
}

} // namespace torvane
