#pragma once
// The geometry of the scheduler views, as pure functions a window calls and a
// test checks without a display: time slots, the columns of a day (one per
// bay on the page and one for appointments without a bay), side-by-side
// columns of overlapping appointments, hit-testing a point to a time and a
// bay, and where a dragged or resized appointment lands.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/SysUtils.h"
#include "scheduling/core/SchedulerViewSettings.h"

namespace torvane {

// The resource id of the column for appointments without a (known) bay.
inline constexpr std::int32_t kNoBayColumn = -1;

// --- Time slots -----------------------------------------------------------

// A day's rows: slots of MinutesPerSlot minutes from FirstMinute (minutes
// after midnight) up to LastMinute.
struct TTimeSlots {
    int MinutesPerSlot = 30;
    int FirstMinute = 0;
    int LastMinute = 24 * 60;

    int Count() const;
    // The slot a time of day falls in (clamped to the rows), its time of day.
    int SlotOf(TDateTime timeOfDay) const;
    TDateTime StartOf(int slot) const;
};

// The rows of a day: the whole day, or the work time widened to whole slots.
TTimeSlots DaySlots(int minutesPerSlot, bool workTimeOnly, TDateTime workStart, TDateTime workFinish);

// A time rounded down to the slot grid of minutesPerSlot minutes.
TDateTime SnapToSlot(TDateTime time, int minutesPerSlot);

// --- Weeks ------------------------------------------------------------------

TWeekDay WeekDayOf(TDateTime date);
// The days of the week holding date, from firstDay; with workDaysOnly only
// the work days (the whole week when none of its days is a work day).
std::vector<TDateTime> WeekDays(TDateTime date, TWeekDay firstDay, TWeekDays workDays, bool workDaysOnly);

// --- Appointment times ----------------------------------------------------

// Where an appointment ends as the views draw it. An all-day appointment ends
// at the day after its end date; an end before the start is taken as the
// start (the appointment is drawn at its minimum height).
TDateTime ShownFinish(TDateTime start, TDateTime finish, bool allDay);

// --- Columns ----------------------------------------------------------------

// The bays a page shows: perPage of the visible bays from firstIndex (0 = all
// of them); firstIndex is clamped so a page is never empty while bays remain.
struct TResourcePage {
    int First = 0;
    int Count = 0;
};
TResourcePage ResourcesOnPage(int resourceCount, int perPage, int firstIndex);

// A day's columns: the page's bays in order, then the column without a bay.
std::vector<std::int32_t> DayColumns(const std::vector<std::int32_t>& visibleResourceIds, TResourcePage page);

// The columns (indexes into columns) an appointment is drawn in: each of its
// bays on the page, or the column without a bay when none of its bays is
// known (knownResourceIds). An appointment whose bays are known but off the
// page is not drawn.
std::vector<int> ColumnsOfAppointment(const std::vector<std::int32_t>& resourceIds,
                                      const std::vector<std::int32_t>& columns,
                                      const std::vector<std::int32_t>& knownResourceIds);

// --- Overlap ----------------------------------------------------------------

struct TTimeSpan {
    TDateTime Start = 0;
    TDateTime Finish = 0;
};

// Side-by-side placement of the appointments of one column: Column of Count
// within its cluster of transitively overlapping appointments.
struct TOverlapPlace {
    int Column = 0;
    int Count = 1;
};
// One place per span, in the spans' order. Touching spans (one ends where the
// next starts) do not overlap.
std::vector<TOverlapPlace> OverlapColumns(const std::vector<TTimeSpan>& spans);

// --- Hit-testing --------------------------------------------------------------

// The time grid of a day or week view, in pixels: a time ruler, then for each
// day the day's columns side by side, one row per slot.
struct TTimeGridGeometry {
    double Left = 0; // where the first day's first column begins
    double Top = 0;  // where the first slot begins
    double ColumnWidth = 100;
    double SlotHeight = 20;
    TTimeSlots Slots;
    std::vector<TDateTime> Days;       // the shown dates (whole days)
    std::vector<std::int32_t> Columns; // each day's columns (DayColumns)

    double Width() const;
    double Height() const;
};

struct TGridHit {
    int Day = 0;    // index into Days
    int Column = 0; // index into Columns
    std::int32_t ResourceId = kNoBayColumn;
    TDateTime Time = 0; // the start of the slot hit
};

// The slot and bay under a point, or nothing outside every bay and time.
std::optional<TGridHit> HitTest(const TTimeGridGeometry& grid, double x, double y);

// The rectangle of an appointment's part on one day in one column.
struct TRectF {
    double X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const TRectF&) const = default;
};
// Nothing when the appointment does not touch the day's rows. An appointment
// shorter than a slot (or ending before it starts) is one slot high.
std::optional<TRectF> AppointmentRect(const TTimeGridGeometry& grid, int day, int column, TTimeSpan span,
                                      TOverlapPlace place);

// --- Drag targets ---------------------------------------------------------------

// Where a dragged appointment lands: it keeps its length, its start moves by
// the slots between the grab point and the drop point, and the bay it was
// grabbed in is replaced by the bay dropped on (the other bays stay; the
// column without a bay removes the grabbed one). Nothing when dropped outside
// every bay and time.
struct TDropTarget {
    TDateTime Start = 0;
    TDateTime Finish = 0;
    std::vector<std::int32_t> ResourceIds;
};
std::optional<TDropTarget> DragTarget(const TTimeGridGeometry& grid, TDateTime start, TDateTime finish,
                                      const std::vector<std::int32_t>& resourceIds, const TGridHit& grabbed,
                                      double dropX, double dropY);

// A resize of an appointment's start (top edge) or finish (bottom edge) to the
// slot under y on the same day; the appointment keeps at least one slot.
enum class TResizeEdge : std::uint8_t { Start, Finish };
std::optional<TTimeSpan> ResizeTarget(const TTimeGridGeometry& grid, TTimeSpan span, TResizeEdge edge, int day,
                                      double y);

} // namespace torvane
