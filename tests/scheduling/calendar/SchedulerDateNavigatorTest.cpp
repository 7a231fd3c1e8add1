// The date navigator: runs of days, the bound day view, first day of week.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QSignalSpy>

#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/SchedulerDateNavigator.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "tests/scheduling/calendar/CalendarTestDays.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

TEST(SchedulerDateNavigator, SelectsRunsOfDaysAndShowsThemInTheBoundView) {
    TSchedulerDateNavigator navigator;
    TSchedulerStorage storage;
    TSchedulerDayView view(storage);
    navigator.BindScheduler(&view);
    QSignalSpy changed(&navigator, &TSchedulerDateNavigator::SelectionChanged);
    navigator.SelectDays(kDay + 2.5, kDay); // either order, whole days
    EXPECT_EQ(navigator.SelectedDays(), (std::vector<TDateTime>{kDay, kDay + 1, kDay + 2}));
    EXPECT_EQ(view.Days(), navigator.SelectedDays());
    navigator.SelectDays(kDay, kDay + 2); // the same run: no signal
    EXPECT_EQ(changed.count(), 1);
    navigator.SelectDays(kDay, kDay + 400); // cut to six weeks
    EXPECT_EQ(navigator.SelectedDays().size(), 42u);
}

// Day headers are never cut: full short names where they fit, else first
// letters.
TEST(SchedulerDateNavigator, DayHeadersShowWholeNamesOrFirstLetters) {
    TSchedulerDateNavigator navigator;
    navigator.setFixedWidth(400);
    navigator.show();
    EXPECT_TRUE(navigator.ShortDayNamesShown());
    // As narrow as a panel may hold it.
    navigator.setFixedWidth(120);
    EXPECT_FALSE(navigator.ShortDayNamesShown());
    const auto* month = navigator.findChild<QCalendarWidget*>(QStringLiteral("month2"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->horizontalHeaderFormat(), QCalendarWidget::SingleLetterDayNames);
    navigator.setFixedWidth(400);
    EXPECT_TRUE(navigator.ShortDayNamesShown());
}

TEST(SchedulerDateNavigator, FirstDayOfWeekAndTwoMonthsHigh) {
    TSchedulerDateNavigator navigator;
    auto months = navigator.findChildren<QCalendarWidget*>();
    ASSERT_EQ(months.size(), 2);
    navigator.SetFirstDayOfWeek(TFirstDayOfWeek::Monday);
    EXPECT_EQ(months[0]->firstDayOfWeek(), Qt::Monday);
    navigator.SetFirstDayOfWeek(TFirstDayOfWeek::Sunday);
    EXPECT_EQ(months[1]->firstDayOfWeek(), Qt::Sunday);
    navigator.SetMonthsHigh(2);
    EXPECT_EQ(navigator.MonthsHigh(), 2);
    navigator.SelectDays(kDay, kDay);
    navigator.resize(260, 420);
    EXPECT_FALSE(SaveWidgetShot(navigator, "scheduler-date-navigator").empty());
}

} // namespace
} // namespace torvane::test
