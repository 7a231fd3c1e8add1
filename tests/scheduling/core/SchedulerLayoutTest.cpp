// The scheduler views' geometry: slots, columns of a day, overlap columns,
// hit-testing and where a dragged or resized appointment lands.
#include <gtest/gtest.h>

#include <cmath>

#include "scheduling/core/SchedulerLayout.h"

namespace torvane::test {
namespace {

constexpr double kMinute = 1.0 / (24 * 60);
constexpr double kDay = 46000; // a whole date

double At(int hour, int minute = 0) { return kDay + (hour * 60 + minute) * kMinute; }

TEST(SchedulerLayout, SlotsAtFifteenAndThirtyMinutes) {
    struct Case {
        int minutes;
        bool workOnly;
        int count;
        double time;
        int slot;
        double slotStart;
    };
    const Case cases[] = {
        {30, false, 48, 9.0 / 24 + 29 * kMinute, 18, 9.0 / 24},
        {15, false, 96, 9.0 / 24 + 29 * kMinute, 37, 9.0 / 24 + 15 * kMinute},
        // Work time 8:00 to 17:00; a finish inside a slot widens the rows.
        {30, true, 18, 8.0 / 24, 0, 8.0 / 24},
        {15, true, 36, 16.0 / 24 + 50 * kMinute, 35, 16.0 / 24 + 45 * kMinute},
        // A time outside the rows is clamped to the nearest row.
        {30, true, 18, 6.0 / 24, 0, 8.0 / 24},
        {30, true, 18, 23.0 / 24, 17, 16.0 / 24 + 30 * kMinute},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << " min, work only " << c.workOnly << ", time " << c.time);
        TTimeSlots slots = DaySlots(c.minutes, c.workOnly, 8.0 / 24, 17.0 / 24);
        EXPECT_EQ(slots.Count(), c.count);
        EXPECT_EQ(slots.SlotOf(c.time), c.slot);
        EXPECT_NEAR(slots.StartOf(slots.SlotOf(c.time)), c.slotStart, 1e-9);
    }
    // Work time widened to whole slots: 8:10 to 16:50 in slots of 30 minutes.
    TTimeSlots widened = DaySlots(30, true, 8.0 / 24 + 10 * kMinute, 16.0 / 24 + 50 * kMinute);
    EXPECT_EQ(widened.FirstMinute, 8 * 60);
    EXPECT_EQ(widened.LastMinute, 17 * 60);
    // A work time ending before it starts shows the whole day.
    EXPECT_EQ(DaySlots(30, true, 17.0 / 24, 8.0 / 24).Count(), 48);
    EXPECT_NEAR(SnapToSlot(At(10, 44), 15), At(10, 30), 1e-9);
    EXPECT_NEAR(SnapToSlot(At(10, 44), 30), At(10, 30), 1e-9);
}

TEST(SchedulerLayout, WeeksFromTheFirstDayAndWorkDaysOnly) {
    const double friday = 46010; // 19 December 2025
    EXPECT_EQ(WeekDayOf(0), TWeekDay::Saturday);
    EXPECT_EQ(WeekDayOf(friday + 0.7), TWeekDay::Friday);
    auto sunday = WeekDays(friday, TWeekDay::Sunday, kMondayToFriday, false);
    ASSERT_EQ(sunday.size(), 7u);
    EXPECT_EQ(sunday.front(), friday - 5);
    EXPECT_EQ(WeekDays(friday, TWeekDay::Monday, kMondayToFriday, false).front(), friday - 4);
    // Starting on the day itself.
    EXPECT_EQ(WeekDays(friday, TWeekDay::Friday, kMondayToFriday, false).front(), friday);
    auto work = WeekDays(friday, TWeekDay::Sunday, kMondayToFriday, true);
    EXPECT_EQ(work, (std::vector<TDateTime>{friday - 4, friday - 3, friday - 2, friday - 1, friday}));
    // No work days at all: the whole week rather than nothing.
    EXPECT_EQ(WeekDays(friday, TWeekDay::Sunday, TWeekDays{}, true).size(), 7u);
}

TEST(SchedulerLayout, AllDayEndsAtTheDayAfterItsEndDate) {
    EXPECT_DOUBLE_EQ(ShownFinish(kDay, kDay, true), kDay + 1);
    EXPECT_DOUBLE_EQ(ShownFinish(kDay, kDay + 2 + 0.5, true), kDay + 3);
    EXPECT_DOUBLE_EQ(ShownFinish(At(9), At(10), false), At(10));
    // An end before the start is drawn from the start.
    EXPECT_DOUBLE_EQ(ShownFinish(At(10), At(9), false), At(10));
    EXPECT_DOUBLE_EQ(ShownFinish(kDay + 2, kDay, true), kDay + 3);
}

TEST(SchedulerLayout, ResourcesPerPageOfFiveBays) {
    struct Case {
        int perPage, first, wantFirst, wantCount;
    };
    const Case cases[] = {
        {0, 0, 0, 5},  {0, 3, 0, 5}, {3, 0, 0, 3},
        {3, 1, 1, 3},  {3, 4, 2, 3}, // never a page with fewer bays than remain
        {3, -2, 0, 3}, {5, 0, 0, 5}, {9, 2, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perPage << " per page from " << c.first);
        TResourcePage page = ResourcesOnPage(5, c.perPage, c.first);
        EXPECT_EQ(page.First, c.wantFirst);
        EXPECT_EQ(page.Count, c.wantCount);
    }
    EXPECT_EQ(ResourcesOnPage(0, 3, 0).Count, 0);
    const std::vector<std::int32_t> bays{11, 12, 13, 14, 15};
    EXPECT_EQ(DayColumns(bays, ResourcesOnPage(5, 3, 1)), (std::vector<std::int32_t>{12, 13, 14, kNoBayColumn}));
    EXPECT_EQ(DayColumns(bays, ResourcesOnPage(5, 0, 0)),
              (std::vector<std::int32_t>{11, 12, 13, 14, 15, kNoBayColumn}));
    EXPECT_EQ(DayColumns({}, ResourcesOnPage(0, 0, 0)), (std::vector<std::int32_t>{kNoBayColumn}));
}

TEST(SchedulerLayout, AnAppointmentIsDrawnInEachOfItsBaysOrWithoutABay) {
    const std::vector<std::int32_t> known{11, 12, 13, 14, 15};
    const std::vector<std::int32_t> columns{12, 13, 14, kNoBayColumn};
    struct Case {
        std::vector<std::int32_t> ids;
        std::vector<int> want;
    };
    const Case cases[] = {
        {{13}, {1}},     {{12, 14}, {0, 2}}, {{14, 12}, {0, 2}}, {{11}, {}}, // known, off the page
        {{11, 13}, {1}}, {{}, {3}},                                          // no bay
        {{99}, {3}},                                                         // unknown bay
        {{99, 13}, {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnsOfAppointment(c.ids, columns, known), c.want) << testing::PrintToString(c.ids);
}

TEST(SchedulerLayout, OverlapColumns) {
    struct Case {
        const char* name;
        std::vector<TTimeSpan> spans;
        std::vector<std::pair<int, int>> want; // column, count
    };
    const Case cases[] = {
        {"apart", {{At(9), At(10)}, {At(11), At(12)}}, {{0, 1}, {0, 1}}},
        {"touching", {{At(9), At(10)}, {At(10), At(11)}}, {{0, 1}, {0, 1}}},
        {"two overlap", {{At(9), At(11)}, {At(10), At(12)}}, {{0, 2}, {1, 2}}},
        // The third reuses the first column; the cluster is two wide.
        {"chain", {{At(9), At(10)}, {At(9, 30), At(11)}, {At(10), At(12)}}, {{0, 2}, {1, 2}, {0, 2}}},
        {"nested three", {{At(9), At(13)}, {At(10), At(11)}, {At(10, 30), At(12)}}, {{0, 3}, {1, 3}, {2, 3}}},
        // Given out of order, the longer of two at the same start comes first.
        {"same start", {{At(9), At(10)}, {At(9), At(12)}}, {{1, 2}, {0, 2}}},
        // A separate cluster after a wide one starts from one column again.
        {"clusters", {{At(8), At(9)}, {At(8), At(9)}, {At(14), At(15)}}, {{0, 2}, {1, 2}, {0, 1}}},
        // An end before the start counts as a point and breaks nothing.
        {"backwards", {{At(10), At(9)}, {At(9), At(11)}}, {{1, 2}, {0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto places = OverlapColumns(c.spans);
        ASSERT_EQ(places.size(), c.want.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].Column, c.want[i].first) << i;
            EXPECT_EQ(places[i].Count, c.want[i].second) << i;
        }
    }
    EXPECT_TRUE(OverlapColumns({}).empty());
}

TTimeGridGeometry TwoDaysOfThreeColumns() {
    TTimeGridGeometry grid;
    grid.Left = 50;
    grid.Top = 30;
    grid.ColumnWidth = 100;
    grid.SlotHeight = 20;
    grid.Slots = DaySlots(30, true, 8.0 / 24, 17.0 / 24); // 18 rows from 8:00
    grid.Days = {kDay, kDay + 1};
    grid.Columns = {11, 12, kNoBayColumn};
    return grid;
}

TEST(SchedulerLayout, HitTestingAPointToTimeAndBay) {
    auto grid = TwoDaysOfThreeColumns();
    struct Case {
        double x, y;
        bool hit;
        int day, column;
        std::int32_t resource;
        double time;
    };
    const Case cases[] = {
        {50, 30, true, 0, 0, 11, At(8)},
        {149.9, 49.9, true, 0, 0, 11, At(8)},
        {150, 50, true, 0, 1, 12, At(8, 30)},
        {260, 389, true, 0, 2, kNoBayColumn, At(16, 30)},
        {351, 111, true, 1, 0, 11, At(8) + 1 + 120 * kMinute},
        {649, 30, true, 1, 2, kNoBayColumn, At(8) + 1},
        {49, 100, false, 0, 0, 0, 0},  // on the time ruler
        {100, 29, false, 0, 0, 0, 0},  // above the rows
        {100, 390, false, 0, 0, 0, 0}, // below the last row
        {650, 100, false, 0, 0, 0, 0}, // right of the last day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto hit = HitTest(grid, c.x, c.y);
        ASSERT_EQ(hit.has_value(), c.hit);
        if (!hit)
            continue;
        EXPECT_EQ(hit->Day, c.day);
        EXPECT_EQ(hit->Column, c.column);
        EXPECT_EQ(hit->ResourceId, c.resource);
        EXPECT_NEAR(hit->Time, c.time, 1e-9);
    }
    grid.Columns.clear();
    EXPECT_FALSE(HitTest(grid, 60, 40));
}

TEST(SchedulerLayout, AppointmentRectangles) {
    auto grid = TwoDaysOfThreeColumns();
    // 9:00 to 10:30 in the second column, half width as the second of two.
    auto rect = AppointmentRect(grid, 0, 1, {At(9), At(10, 30)}, {1, 2});
    ASSERT_TRUE(rect);
    EXPECT_EQ(*rect, (TRectF{200, 70, 50, 60}));
    // Cut to the rows: from 7:00 to 9:00 shows from 8:00.
    EXPECT_EQ(*AppointmentRect(grid, 0, 0, {At(7), At(9)}, {}), (TRectF{50, 30, 100, 40}));
    // A backwards or five-minute appointment is one slot high.
    EXPECT_EQ(AppointmentRect(grid, 0, 0, {At(12), At(11)}, {})->Height, 20);
    EXPECT_EQ(AppointmentRect(grid, 0, 0, {At(12), At(12, 5)}, {})->Height, 20);
    // Spanning midnight: on the second day it is drawn from the top.
    EXPECT_EQ(AppointmentRect(grid, 1, 0, {At(16), At(9) + 1}, {})->Y, 30);
    // Not on the day, after the rows, a wrong column.
    EXPECT_FALSE(AppointmentRect(grid, 1, 0, {At(9), At(10)}, {}));
    EXPECT_FALSE(AppointmentRect(grid, 0, 0, {At(18), At(19)}, {}));
    EXPECT_FALSE(AppointmentRect(grid, 0, 3, {At(9), At(10)}, {}));
    // Ending right where the rows begin.
    EXPECT_FALSE(AppointmentRect(grid, 0, 0, {At(7), At(8)}, {}));
}

TEST(SchedulerLayout, DragTargets) {
    auto grid = TwoDaysOfThreeColumns();
    // Grabbed at 9:00 in bay 11 (x 60, y 70), an appointment of 9:00-10:00.
    TGridHit grabbed = *HitTest(grid, 60, 70);
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        double x, y;
        double start;
        std::vector<std::int32_t> wantIds;
    };
    const Case cases[] = {
        {"another bay, same time", {11}, 160, 75, At(9), {12}},
        {"later on the next day", {11}, 360, 130, At(10, 30) + 1, {11}},
        {"off its bay, keeps the others", {11, 12}, 260, 70, At(9), {12}},
        {"onto a bay it already has: the two merge", {11, 12}, 160, 70, At(9), {12}},
        {"the next day, same bay", {11, 12}, 360, 70, At(9) + 1, {11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = DragTarget(grid, At(9), At(10), c.ids, grabbed, c.x, c.y);
        ASSERT_TRUE(target);
        EXPECT_NEAR(target->Start, c.start, 1e-9);
        EXPECT_NEAR(target->Finish - target->Start, 60 * kMinute, 1e-9);
        EXPECT_EQ(target->ResourceIds, c.wantIds);
    }
    // From the column without a bay (an unknown id) onto a bay.
    TGridHit fromNoBay = *HitTest(grid, 260, 70);
    EXPECT_EQ(DragTarget(grid, At(9), At(10), {99}, fromNoBay, 60, 70)->ResourceIds, (std::vector<std::int32_t>{11}));
    // Outside every bay and time the drop is refused.
    EXPECT_FALSE(DragTarget(grid, At(9), At(10), {11}, grabbed, 20, 70));
    EXPECT_FALSE(DragTarget(grid, At(9), At(10), {11}, grabbed, 60, 500));
}

TEST(SchedulerLayout, ResizeTargets) {
    auto grid = TwoDaysOfThreeColumns();
    TTimeSpan span{At(9), At(10)};
    auto later = ResizeTarget(grid, span, TResizeEdge::Finish, 0, 30 + 20 * 6 + 4); // near 11:00
    ASSERT_TRUE(later);
    EXPECT_NEAR(later->Finish, At(11), 1e-9);
    EXPECT_NEAR(later->Start, At(9), 1e-9);
    // Dragging the finish above the start keeps one slot.
    EXPECT_NEAR(ResizeTarget(grid, span, TResizeEdge::Finish, 0, 30)->Finish, At(9, 30), 1e-9);
    EXPECT_NEAR(ResizeTarget(grid, span, TResizeEdge::Start, 0, 30)->Start, At(8), 1e-9);
    EXPECT_NEAR(ResizeTarget(grid, span, TResizeEdge::Start, 0, 300)->Start, At(9, 30), 1e-9);
    EXPECT_FALSE(ResizeTarget(grid, span, TResizeEdge::Start, 0, 500));
    EXPECT_FALSE(ResizeTarget(grid, span, TResizeEdge::Start, 2, 100));
}

} // namespace
} // namespace torvane::test
