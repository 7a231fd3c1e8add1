// The day view's other controls offscreen: all-day appointments opened and
// moved from the band or the content area, the caption edited in place, the
// bay buttons, the previous and next appointment buttons, the Go to Date
// dialog and the work-time shading.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "scheduling/calendar/CalendarDates.h"
#include "scheduling/calendar/SchedulerGoToDateDialog.h"
#include "tests/scheduling/calendar/DayViewFixture.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

// Drives the day view's secondary controls with synthetic clicks, drags and keys, then checks what
// the storage holds and which days and columns the view shows. Points for the mouse are worked out
// from the view's current layout, so a test sets the days and the band first and asks for its
// points afterwards. Hooks and signals are caught in local counters, which tells a refused action
// from one that was not attempted. Every test works on the fixture's storage and view, and several
// count on the one appointment already there.
class SchedulerDayViewControlsTest : public SchedulerDayViewTest {
protected:
    // Start and Finish hold the same day, so the appointment has no length of its own; the AllDay
    // flag makes it cover the day. The storage keeps the event, and a test that wants it gone
    // passes the pointer to DeleteEvent.
    TSchedulerEvent* AddAllDay(const std::string& caption, TDateTime day, std::int32_t bay) {
        TSchedulerEventData data;
        data.Caption = caption;
        data.Start = data.Finish = day;
        data.AllDay = true;
        data.LabelColor = kDefaultLabelColor;
        data.ResourceIds = {bay};
        return storage_.AddEvent(data);
    }
    // The centre of the event's first rectangle as drawn now.
    QPoint CentreOf(const TSchedulerEvent* event) const {
        // The layout is computed afresh on each call, so after a successful drag the point must be
        // asked for again; a kept one would hit the old place.
        for (const auto& placed : PlaceEvents(view_.Storage(), view_.Sheet()))
            if (placed.Event == event)
                return QPoint(static_cast<int>(placed.Rect.X + placed.Rect.Width / 2),
                              static_cast<int>(placed.Rect.Y + placed.Rect.Height / 2));
        // ASSERT macros need a void function, so the failure is recorded here and the caller goes
        // on with the point (0, 0).
        ADD_FAILURE() << "not drawn";
        return {};
    }
    // The middle of a bay's column on a shown day, at height y.
    int ColumnX(int day, std::int32_t bay) const {
        TTimeGridGeometry grid = view_.Geometry();
        // The bay must be on the shown page. For one that is not, find gives the end, and the
        // index then lands on the first column of the next day.
        auto column = std::find(grid.Columns.begin(), grid.Columns.end(), bay) - grid.Columns.begin();
        // The columns repeat for each day. With five bays and the no-bay column, day 1 and bay 3
        // give 1 * 6 + 2 + 0.5, so the point is 8.5 column widths right of the grid's left edge.
        return static_cast<int>(grid.Left + (day * grid.Columns.size() + column + 0.5) * grid.ColumnWidth);
    }
    QToolButton* Button(const char* name) { return view_.findChild<QToolButton*>(QLatin1String(name)); }
    std::vector<TDateTime> ShownAfterClick(const char* name) {
        // Qt ignores click() on a disabled button, so the days returned are then simply the ones
        // already shown.
        Button(name)->click();
        return view_.Days();
    }
};

TEST_F(SchedulerDayViewControlsTest, AllDayAppointmentsOpenAndMoveByWholeDaysInTheBandOrTheContentArea) {
    int opened = 0;
    // Registering an editor that only counts and confirms keeps a modal dialog from opening and
    // blocking the test.
    RegisterEventEditor([&](TSchedulerEvent&, QWidget*) { return ++opened, true; });
    view_.SetDays({kDay, kDay + 1});
    for (bool inContent : {false, true}) {
        SCOPED_TRACE(inContent ? "content area" : "band");
        view_.SetAllDayEventsInContent(inContent);
        TSchedulerEvent* van = AddAllDay("Fleet van", kDay, 1);
        // The band pass has already left this at 1, so it is cleared before the content area pass
        // counts its own double-click.
        opened = 0;
        const QPoint at = CentreOf(van);
        QTest::mouseDClick(&view_, Qt::LeftButton, {}, at);
        EXPECT_EQ(opened, 1);

        int before = 0, after = 0;
        bool accept = false;
        view_.OnBeforeDrag = [&](TSchedulerEvent&, bool&) { ++before; };
        // The hook reads accept by reference, so setting it to true further down changes the
        // answer without registering the hook again.
        view_.OnAfterDrag = [&](TSchedulerEvent&, const TDropTarget&, bool& ok) { ++after, ok = accept; };
        // The x comes from the target column and the y from the appointment itself, so the drop
        // stays at the height of the all-day row in both layouts.
        const QPoint nextDayBay3(ColumnX(1, 3), at.y());
        Drag(at, nextDayBay3); // refused
        EXPECT_EQ(van->Data().ResourceIds, std::vector<std::int32_t>{1});
        EXPECT_EQ(van->Data().Start, kDay);
        accept = true;
        // The refused drag left the van in place, so the same starting point still hits it.
        Drag(at, nextDayBay3);
        // Both hooks run for the refused drag as well as the accepted one, which makes two calls
        // each.
        EXPECT_EQ(before, 2);
        EXPECT_EQ(after, 2);
        EXPECT_EQ(van->Data().ResourceIds, std::vector<std::int32_t>{3});
        // Times are fractions of a day in floating point; the tolerance of 1e-9 day is less than a
        // tenth of a millisecond.
        EXPECT_NEAR(van->Data().Start, kDay + 1, 1e-9);
        // Finish has to move together with Start, or the one-day appointment would grow to two
        // days.
        EXPECT_NEAR(van->Data().Finish, kDay + 1, 1e-9);
        EXPECT_TRUE(van->Data().AllDay);
        // Dropped on a time of the grid it still moves by days, never resized.
        Drag(CentreOf(van), CellPoint(2, kDay + 14 * kHour));
        EXPECT_EQ(van->Data().ResourceIds, std::vector<std::int32_t>{2});
        // The drop at 14:00 on the first day brings the van back from kDay + 1 to plain kDay; the
        // 14/24 of a day is not added.
        EXPECT_NEAR(van->Data().Start, kDay, 1e-9);
        EXPECT_TRUE(van->Data().AllDay);

        view_.SetReadOnly(true);
        QTest::mouseDClick(&view_, Qt::LeftButton, {}, CentreOf(van));
        Drag(CentreOf(van), nextDayBay3);
        // The count is still the 1 from the double-click before read-only mode, so this second one
        // opened nothing.
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(van->Data().ResourceIds, std::vector<std::int32_t>{2});
        view_.SetReadOnly(false);
        // The hooks refer to variables of this loop pass, so they are taken off before those
        // variables go out of scope.
        view_.OnBeforeDrag = nullptr;
        view_.OnAfterDrag = nullptr;
        storage_.DeleteEvent(van);
    }
}

TEST_F(SchedulerDayViewControlsTest, DoubleClickInTheEmptyBandMakesAnAllDayAppointmentThere) {
    RegisterEventEditor([](TSchedulerEvent&, QWidget*) { return true; });
    view_.SetDays({kDay, kDay + 1});
    const TSchedulerSheet sheet = view_.Sheet();
    // The band keeps at least one row although no all-day appointment exists yet; without it there
    // would be nothing to double-click.
    ASSERT_GT(sheet.AllDayRows, 0);
    QTest::mouseDClick(&view_, Qt::LeftButton, {},
                       QPoint(ColumnX(1, 4), static_cast<int>(sheet.AllDayTop + sheet.Grid.SlotHeight / 2)));
    // The fixture's appointment is at index 0 and the new one at index 1. It stays because the
    // registered editor returned true.
    ASSERT_EQ(storage_.EventCount(), 2);
    const auto& added = storage_.Event(1)->Data();
    EXPECT_TRUE(added.AllDay);
    EXPECT_EQ(added.ResourceIds, std::vector<std::int32_t>{4});
    EXPECT_NEAR(added.Start, kDay + 1, 1e-9);
}

TEST_F(SchedulerDayViewControlsTest, CaptionIsEditedInPlaceAndKeptAsOneModification) {
    std::vector<bool> inplace;
    // The hook's second argument tells editing in place from editing in the dialog, so recording
    // it shows which way F2 went.
    view_.OnBeforeEditing = [&](TSchedulerEvent&, bool inPlace, bool&) { inplace.push_back(inPlace); };
    view_.SelectEvent(event_);
    QTest::keyClick(&view_, Qt::Key_F2);
    // The line edit is fetched once and used to the end of the test, which relies on the view
    // hiding it between edits rather than deleting it.
    auto* edit = view_.findChild<QLineEdit*>("InplaceCaption");
    ASSERT_NE(edit, nullptr);
    // isHidden asks for the widget's own state, whereas isVisible would also need the view's
    // window to be on screen.
    ASSERT_FALSE(edit->isHidden());
    EXPECT_EQ(edit->text(), "Remote start");
    QTest::keyClicks(edit, "Remote start and alarm"); // the selected caption is replaced
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(event_->Data().Caption, "Remote start and alarm");
    // The 22 typed characters reach the storage as one change, when Return is pressed.
    EXPECT_EQ(modified_, 1);
    EXPECT_EQ(inplace, std::vector<bool>{true});

    // Typing on the appointment starts the caption over; Escape drops it.
    QTest::keyClicks(&view_, "D");
    // The key that opens the editor is also its first character, so the text is "D" and not the
    // old caption with a D added.
    EXPECT_EQ(edit->text(), "D");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(event_->Data().Caption, "Remote start and alarm");
    EXPECT_EQ(modified_, 1);

    // Refused by the hook, or read-only: no editor.
    view_.OnBeforeEditing = [](TSchedulerEvent&, bool, bool& ok) { ok = false; };
    QTest::keyClick(&view_, Qt::Key_F2);
    EXPECT_TRUE(edit->isHidden());
    // With the hook gone, the next refusal can come only from read-only mode.
    view_.OnBeforeEditing = nullptr;
    view_.SetReadOnly(true);
    QTest::keyClick(&view_, Qt::Key_F2);
    EXPECT_TRUE(edit->isHidden());
}

TEST_F(SchedulerDayViewControlsTest, BayButtonsShowOneMoreOrFewerAndReportTheCount) {
    // One text is replaced and the other left alone, so the tool tips show both a replaced text
    // and a default one.
    ReplaceSchedulerText(TSchedulerTextId::ShowMoreResources, "Show More Bays");
    std::vector<int> reported;
    QObject::connect(&view_, &TSchedulerDayView::ResourcesPerPageChanged, [&](int n) { reported.push_back(n); });
    QToolButton* more = Button("ShowMoreResources");
    QToolButton* fewer = Button("ShowFewerResources");
    ASSERT_TRUE(more && fewer);
    GrabWidget(view_);
    EXPECT_EQ(more->toolTip(), "Show More Bays");
    EXPECT_EQ(fewer->toolTip(), "Show Fewer Resources");
    EXPECT_FALSE(more->isEnabled()); // every bay is shown
    fewer->click();
    fewer->click();
    more->click();
    more->click();
    // Starting from all five bays, two clicks on fewer give 4 and 3, and two on more give 4 and 5.
    // Each click reports once.
    EXPECT_EQ(reported, (std::vector<int>{4, 3, 4, 5}));
    EXPECT_FALSE(more->isEnabled());
    view_.SetResourcesPerPage(1);
    EXPECT_FALSE(fewer->isEnabled());
    // The no-bay column comes on top of the count, so one bay a page still means two columns.
    EXPECT_EQ(view_.Geometry().Columns, (std::vector<std::int32_t>{1, kNoBayColumn}));
}

// Two bays a page of five: the paging buttons reach every bay, and an
// appointment or a span selected on a bay of another page brings that page
// into view.
TEST_F(SchedulerDayViewControlsTest, BayPagingReachesEveryBayAndSelectionsBringTheirBayIntoView) {
    ReplaceSchedulerText(TSchedulerTextId::NextResource, "Next Bay");
    view_.SetResourcesPerPage(2);
    auto shown = [this] { return view_.Geometry().Columns; };
    using Ids = std::vector<std::int32_t>;
    for (const char* name : {"FirstResource", "PreviousResource", "NextResource", "LastResource"})
        ASSERT_NE(Button(name), nullptr) << name;
    EXPECT_EQ(Button("NextResource")->toolTip(), "Next Bay");
    EXPECT_FALSE(Button("FirstResource")->isEnabled());
    EXPECT_FALSE(Button("PreviousResource")->isEnabled());
    // Next moves on by one bay, not by a whole page: 1 and 2 become 2 and 3. Previous likewise
    // goes from 4 and 5 to 3 and 4.
    Button("NextResource")->click();
    EXPECT_EQ(shown(), (Ids{2, 3, kNoBayColumn}));
    Button("LastResource")->click();
    EXPECT_EQ(shown(), (Ids{4, 5, kNoBayColumn}));
    EXPECT_FALSE(Button("NextResource")->isEnabled());
    EXPECT_FALSE(Button("LastResource")->isEnabled());
    Button("PreviousResource")->click();
    EXPECT_EQ(shown(), (Ids{3, 4, kNoBayColumn}));
    Button("FirstResource")->click();
    EXPECT_EQ(shown(), (Ids{1, 2, kNoBayColumn}));

    TSchedulerEventData data = event_->Data();
    data.Caption = "Dash cam";
    data.ResourceIds = {5};
    TSchedulerEvent* onBayFive = storage_.AddEvent(data);
    view_.SelectEvent(onBayFive);
    EXPECT_EQ(shown(), (Ids{4, 5, kNoBayColumn})) << "a found appointment";
    view_.SelectEvent(event_);
    EXPECT_EQ(shown(), (Ids{1, 2, kNoBayColumn}));
    // The page moves just far enough to show the bay: from 1 and 2, bay 3 gives 2 and 3, not a
    // page starting at 3.
    view_.SetSelection({kDay + 9 * kHour, kDay + 10 * kHour, 3});
    EXPECT_EQ(shown(), (Ids{2, 3, kNoBayColumn})) << "a span on bay 3";

    // All bays on one page: no paging.
    view_.SetResourcesPerPage(0);
    EXPECT_TRUE(Button("NextResource")->isHidden());
    EXPECT_EQ(shown(), (Ids{1, 2, 3, 4, 5, kNoBayColumn}));
}

TEST_F(SchedulerDayViewControlsTest, AppointmentButtonsJumpToTheNearestAppointmentDay) {
    // With the fixture's appointment on kDay, the days holding appointments are now kDay - 6,
    // kDay, kDay + 3 and kDay + 10.
    for (TDateTime day : {kDay - 6, kDay + 3, kDay + 10}) {
        TSchedulerEventData data;
        data.Caption = "Alarm check";
        data.Start = day + 10 * kHour;
        data.Finish = day + 11 * kHour;
        storage_.AddEvent(data);
    }
    int moved = 0;
    QObject::connect(&view_, &TSchedulerDayView::AppointmentNavigated, [&] { ++moved; });
    using Days = std::vector<TDateTime>;
    EXPECT_EQ(ShownAfterClick("NextAppointment"), Days{kDay + 3});
    EXPECT_EQ(ShownAfterClick("NextAppointment"), Days{kDay + 10});
    EXPECT_EQ(ShownAfterClick("NextAppointment"), Days{kDay + 10}); // none later
    // The third click found nothing later, so it neither changed the day nor sent the signal.
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(ShownAfterClick("PreviousAppointment"), Days{kDay + 3});
    EXPECT_EQ(ShownAfterClick("PreviousAppointment"), Days{kDay});
    EXPECT_EQ(ShownAfterClick("PreviousAppointment"), Days{kDay - 6});
    // A work week moves by whole weeks.
    view_.SetDays({kDay - 4, kDay - 3, kDay - 2, kDay - 1, kDay});
    // The next appointment after the shown week is on kDay + 3. The view moves all five days on by
    // seven, from kDay - 4 to kDay + 3, so that day comes first.
    EXPECT_EQ(ShownAfterClick("NextAppointment"), (Days{kDay + 3, kDay + 4, kDay + 5, kDay + 6, kDay + 7}));
    view_.SetNavigationButtonsVisible(false);
    EXPECT_TRUE(Button("NextAppointment")->isHidden());
    EXPECT_TRUE(Button("PreviousAppointment")->isHidden());
}

TEST_F(SchedulerDayViewControlsTest, GoToDateAsksForADayAndShowsIt) {
    // Cancel is tried first, while the view still shows kDay; after an OK the unchanged day could
    // not be told apart this way.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        QString title;
        // The dialog runs its own event loop and trigger() returns only once it is closed. The
        // timer is therefore set beforehand and fires inside that loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TSchedulerGoToDateDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            dialog->findChild<QDateEdit*>("deDate")->setDate(DateOf(kDay + 30));
            accept ? dialog->accept() : dialog->reject();
        });
        // Built without a parent, the menu has no owner in Qt, so the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(view_.BuildContentMenu(nullptr));
        // The index counts separators too: three entries for new appointments, a separator and
        // Today come before this one.
        menu->actions()[5]->trigger(); // Go to Date
        EXPECT_EQ(title, "Go to Date");
        EXPECT_EQ(view_.Days(), std::vector<TDateTime>{accept ? kDay + 30 : kDay});
    }
}

TEST_F(SchedulerDayViewControlsTest, WorkTimeIsShadedByEachBaysHoursAndDays) {
    // The bays are made anew so that bay 2 alone gets hours of its own, 10 to 12; the others keep
    // the defaults.
    storage_.ClearResources();
    for (int id = 1; id <= 5; ++id) {
        TSchedulerResource bay;
        bay.Id = id;
        bay.Name = "Bay " + std::to_string(id);
        if (id == 2) {
            bay.WorkStart = 10 * kHour;
            bay.WorkFinish = 12 * kHour;
        }
        storage_.AddResource(bay);
    }
    view_.SetDays({kDay, kDay + 1}); // Friday and Saturday
    auto colourAt = [&](int day, std::int32_t bay, double hours) {
        const QImage picture = GrabWidget(view_);
        // A time lies at the same height in every column, so the y is taken from bay 1 whichever
        // bay is sampled.
        return picture.pixelColor(ColumnX(day, bay), CellPoint(1, kDay + hours * kHour).y());
    };
    // The reference colour is taken at 16:15 because the fixture's appointment covers bay 1 from 9
    // to 10 and would hide the shading there.
    const QColor work = colourAt(0, 1, 16.25);
    EXPECT_NE(work, colourAt(0, 2, 9.25)); // bay 2 starts at 10
    EXPECT_EQ(work, colourAt(0, 2, 11.25));
    EXPECT_NE(work, colourAt(0, 2, 12.25));           // and stops at 12
    EXPECT_EQ(work, colourAt(0, kNoBayColumn, 9.25)); // the view's 8 to 17
    EXPECT_NE(work, colourAt(1, 1, 11.25));           // Saturday is no work day
}

} // namespace
} // namespace torvane::test
