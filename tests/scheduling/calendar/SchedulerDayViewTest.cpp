// The day view offscreen on a model of five bays: moving an appointment with
// the mouse and the hooks that may refuse it, read-only mode, the content
// pop-up's entries under replaced texts, the bay captions' header lines,
// and a picture of a busy day.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

#include "scheduling/calendar/EventEditorRegistry.h"
#include "scheduling/calendar/cxSchedulerEventEditor.h"
#include "scheduling/core/SchedulerLabels.h"
#include "scheduling/core/SchedulerTexts.h"
#include "tests/scheduling/calendar/DayViewFixture.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

// Puts the day view through mouse drags, resizes, double-clicks and menu building, and compares
// the stored appointment and the number of modifications before and after. Most of the behaviour
// rests on hooks that set a flag to refuse a step, so the tests check that a refusal leaves the
// data untouched as well as that an acceptance stores it. Where an editor is involved, the test
// registers its own or closes the modal one from a timer. Later tests cover repainting after
// storage changes, header heights for long bay captions, and pictures of a full day and a work
// week.
TEST_F(SchedulerDayViewTest, ADragToAnotherBayAsksBothHooksAndStoresOnceWhenAccepted) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        // The accepted pass comes first and leaves the appointment on bay 3 at 11:00, so each pass
        // puts it back on bay 1 from 9 to 10.
        event_->Assign(TSchedulerEventData{"Remote start",
                                           "",
                                           "",
                                           kDefaultLabelColor,
                                           kDay + 9 * kHour,
                                           kDay + 10 * kHour,
                                           false,
                                           false,
                                           15,
                                           0,
                                           {1},
                                           {}});
        // Cleared after Assign, so that putting the appointment back cannot be counted as a change
        // made by the drag.
        modified_ = 0;
        int before = 0, after = 0;
        TDropTarget offered;
        view_.OnBeforeDrag = [&](TSchedulerEvent& event, bool&) {
            EXPECT_EQ(&event, event_);
            ++before;
        };
        view_.OnAfterDrag = [&](TSchedulerEvent& event, const TDropTarget& target, bool& ok) {
            // Asked before anything is stored.
            EXPECT_EQ(event.Data().ResourceIds, std::vector<std::int32_t>{1});
            // The target is copied out because it is compared after the drag is over, in the
            // refused pass too.
            offered = target;
            ++after;
            ok = accept;
        };
        // The appointment is gripped a quarter of an hour below its top and dropped two hours
        // later, so the start goes from 9:00 to 11:00 and not to the 11:15 under the mouse.
        Drag(CellPoint(1, kDay + 9.25 * kHour), CellPoint(3, kDay + 11.25 * kHour));
        EXPECT_EQ(before, 1);
        EXPECT_EQ(after, 1);
        EXPECT_EQ(offered.ResourceIds, std::vector<std::int32_t>{3});
        EXPECT_NEAR(offered.Start, kDay + 11 * kHour, 1e-9);
        if (accept) {
            EXPECT_EQ(event_->Data().ResourceIds, std::vector<std::int32_t>{3});
            EXPECT_NEAR(event_->Data().Start, kDay + 11 * kHour, 1e-9);
            // The length of one hour is kept, so the finish moves from 10:00 to 12:00.
            EXPECT_NEAR(event_->Data().Finish, kDay + 12 * kHour, 1e-9);
            // Bay, start and finish all change, yet they are stored together as one modification.
            EXPECT_EQ(modified_, 1);
        } else {
            EXPECT_EQ(event_->Data().ResourceIds, std::vector<std::int32_t>{1});
            EXPECT_NEAR(event_->Data().Start, kDay + 9 * kHour, 1e-9);
            EXPECT_EQ(modified_, 0);
        }
    }
}

TEST_F(SchedulerDayViewTest, RefusalsAndDropsOutsideLeaveTheAppointmentWhereItWas) {
    int afterCalls = 0;
    view_.OnAfterDrag = [&](TSchedulerEvent&, const TDropTarget&, bool&) { ++afterCalls; };
    // Refused before the drag starts.
    view_.OnBeforeDrag = [](TSchedulerEvent&, bool& ok) { ok = false; };
    Drag(CellPoint(1, kDay + 9.25 * kHour), CellPoint(2, kDay + 9.25 * kHour));
    // A refusal before the drag means the second hook is not asked at all.
    EXPECT_EQ(afterCalls, 0);
    // Dropped on the time ruler: outside every bay and time.
    view_.OnBeforeDrag = nullptr;
    Drag(CellPoint(1, kDay + 9.25 * kHour), QPoint(10, 300));
    EXPECT_EQ(afterCalls, 0);
    // A refused resize.
    view_.OnAfterSizing = [](TSchedulerEvent&, const TDropTarget&, bool& ok) { ok = false; };
    // From the point for 9:45, eight pixels further down reaches the lower edge of the
    // appointment, where a press resizes it instead of moving it.
    QPoint bottom = CellPoint(1, kDay + 9.75 * kHour) + QPoint(0, 8);
    Drag(bottom, bottom + QPoint(0, 60));
    EXPECT_EQ(event_->Data().ResourceIds, std::vector<std::int32_t>{1});
    EXPECT_NEAR(event_->Data().Start, kDay + 9 * kHour, 1e-9);
    EXPECT_NEAR(event_->Data().Finish, kDay + 10 * kHour, 1e-9);
    // This covers all three attempts so far: the refused drag, the drop on the ruler and the
    // refused resize.
    EXPECT_EQ(modified_, 0);
    // An accepted resize stretches the finish.
    view_.OnAfterSizing = nullptr;
    // The refused resize left the finish at 10:00, so the same point still grips the edge. Forty
    // pixels down takes the finish to 11:00.
    Drag(bottom, bottom + QPoint(0, 40));
    EXPECT_NEAR(event_->Data().Finish, kDay + 11 * kHour, 1e-9);
    EXPECT_EQ(modified_, 1);
}

TEST_F(SchedulerDayViewTest, ReadOnlyOpensNoEditorAndMovesNothing) {
    int opened = 0;
    RegisterEventEditor([&](TSchedulerEvent&, QWidget*) {
        ++opened;
        return true;
    });
    // Opening once while editing is allowed shows that the registered editor is reached, so a
    // count that stays at 1 afterwards means read-only mode held it back.
    view_.EditEvent(*event_);
    EXPECT_EQ(opened, 1);
    view_.SetReadOnly(true);
    QTest::mouseDClick(&view_, Qt::LeftButton, {}, CellPoint(1, kDay + 9.25 * kHour));
    // The first double-click hits the appointment, this one an empty cell on bay 4, where a new
    // appointment would otherwise be made.
    QTest::mouseDClick(&view_, Qt::LeftButton, {}, CellPoint(4, kDay + 14.25 * kHour));
    view_.EditEvent(*event_);
    view_.NewEventAtSelection(false);
    Drag(CellPoint(1, kDay + 9.25 * kHour), CellPoint(2, kDay + 9.25 * kHour));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(storage_.EventCount(), 1);
    EXPECT_EQ(event_->Data().ResourceIds, std::vector<std::int32_t>{1});
}

// The schedule page's read-only calendar (a login that may not change
// appointments) opens an appointment for reading, and still makes and moves
// none.
TEST_F(SchedulerDayViewTest, ReadOnlyThatOpensForReadingMakesAndMovesNothing) {
    int opened = 0;
    RegisterEventEditor([&](TSchedulerEvent&, QWidget*) {
        ++opened;
        return true;
    });
    view_.SetReadOnly(true);
    // This setting lifts the ban on opening alone; making and moving stay barred by read-only
    // mode, as the calls below check.
    view_.SetOpensWhileReadOnly(true);
    QTest::mouseDClick(&view_, Qt::LeftButton, {}, CellPoint(1, kDay + 9.25 * kHour));
    EXPECT_EQ(opened, 1) << "a double-click on the appointment";
    QTest::mouseDClick(&view_, Qt::LeftButton, {}, CellPoint(4, kDay + 14.25 * kHour));
    view_.NewEventAtSelection(false);
    Drag(CellPoint(1, kDay + 9.25 * kHour), CellPoint(2, kDay + 9.25 * kHour));
    // Still the one opening from the appointment itself: neither the empty cell nor the call for a
    // new appointment reached the editor.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(storage_.EventCount(), 1);
    EXPECT_EQ(event_->Data().ResourceIds, std::vector<std::int32_t>{1});
}

TEST_F(SchedulerDayViewTest, BeforeEditingMayRefuseTheDialog) {
    int opened = 0;
    RegisterEventEditor([&](TSchedulerEvent&, QWidget*) { return ++opened, true; });
    // The hook is asked before the editor, so a refusal leaves the editor's count at 0.
    view_.OnBeforeEditing = [](TSchedulerEvent&, bool, bool& ok) { ok = false; };
    QTest::mouseDClick(&view_, Qt::LeftButton, {}, CellPoint(1, kDay + 9.25 * kHour));
    EXPECT_EQ(opened, 0);
}

TEST_F(SchedulerDayViewTest, ANewAppointmentAtTheSelectionIsKeptOnlyWhenConfirmed) {
    for (bool confirm : {false, true}) {
        // The editor's return value decides: false drops the new appointment, true keeps it.
        RegisterEventEditor([&](TSchedulerEvent&, QWidget*) { return confirm; });
        view_.SetSelection({kDay + 13 * kHour, kDay + 14 * kHour, 4});
        view_.NewEventAtSelection(false);
    }
    // Two passes leave one addition to the fixture's appointment. A cancelled one left behind
    // would make the count 3.
    ASSERT_EQ(storage_.EventCount(), 2);
    const auto& added = storage_.Event(1)->Data();
    EXPECT_EQ(added.ResourceIds, std::vector<std::int32_t>{4});
    EXPECT_NEAR(added.Start, kDay + 13 * kHour, 1e-9);
    EXPECT_NEAR(added.Finish, kDay + 14 * kHour, 1e-9);
}

// With the editor base, confirming the blank new appointment unchanged is
// what stores it: Modified once; a refused store leaves nothing behind.
TEST_F(SchedulerDayViewTest, AConfirmedNewAppointmentIsStoredOnceEvenUnchanged) {
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "stored");
        std::vector<std::string> stored;
        // Setting handled to true is how this hook refuses the store. The event's state is noted
        // first, so both passes record what the hook saw.
        storage_.OnEventModified = [&](TSchedulerEvent& event, bool& handled) {
            stored.push_back(event.Pending() ? "pending" : "posted");
            handled = refuse;
        };
        // NewEventAtSelection does not return until the modal editor is closed, so accepting it
        // has to be queued before the call.
        QTimer::singleShot(0, [] {
            auto* editor = qobject_cast<TcxSchedulerEventEditorForm*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            editor->accept();
        });
        view_.SetSelection({kDay + 13 * kHour, kDay + 14 * kHour, 4});
        view_.NewEventAtSelection(false);
        // One entry means the hook ran once, and "posted" means the event was no longer pending by
        // then, even in the pass that refuses it.
        EXPECT_EQ(stored, std::vector<std::string>{"posted"});
        ASSERT_EQ(storage_.EventCount(), refuse ? 1 : 2);
        if (!refuse) {
            EXPECT_EQ(storage_.Event(1)->Data().ResourceIds, std::vector<std::int32_t>{4});
            // The stored appointment is removed so that the refusing pass starts again from one
            // event and can expect to end with one.
            storage_.DeleteEvent(storage_.Event(1));
        }
    }
}

TEST_F(SchedulerDayViewTest, ThePopUpListsSixEntriesUnderTheReplacedTexts) {
    // The ampersand marks the menu's shortcut letter and is part of the text, so a replaced text
    // brings its own.
    ReplaceSchedulerText(TSchedulerTextId::NewEvent, "New &Job");
    ReplaceSchedulerText(TSchedulerTextId::GoToThisDay, "Open This &Day");
    std::unique_ptr<QMenu> menu(view_.BuildContentMenu(nullptr));
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts, (QStringList{"New &Job", "New All Day &Event", "New &Recurring Event", "&Today", "&Go to Date...",
                                  "Open This &Day"}));
    // No separator comes before the third entry, so its index here is the same as in the list of
    // texts.
    EXPECT_FALSE(menu->actions()[2]->isEnabled()); // recurrence is never offered
}

TEST_F(SchedulerDayViewTest, ResourcesPerPageReportsTheNewCount) {
    std::vector<int> reported;
    QObject::connect(&view_, &TSchedulerDayView::ResourcesPerPageChanged, [&](int n) { reported.push_back(n); });
    view_.SetResourcesPerPage(3);
    EXPECT_EQ(view_.Geometry().Columns, (std::vector<std::int32_t>{1, 2, 3, kNoBayColumn}));
    view_.SetResourcesPerPage(9); // more than there are: all
    view_.SetResourcesPerPage(0);
    // Asking for 9 is cut to the five bays there are and reported as 5. Asking for 0 also shows
    // every bay but is reported as 0, so a listener can tell the two apart.
    EXPECT_EQ(reported, (std::vector<int>{3, 5, 0}));
}

// Counts the paints a widget receives.
class TPaintCounter : public QObject {
public:
    // The filter needs no removal by hand: Qt drops it when the counter is destroyed, and the
    // widget does not own the counter.
    explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Paints;
        // Returning false lets the event go on to the widget, which still paints itself; true
        // would swallow it.
        return false;
    }
};

// Whoever changes the storage (an editor, a month load, a refresh), the
// view draws it again; a change inside an update bracket draws once, at its
// end.
TEST_F(SchedulerDayViewTest, EveryChangeOfTheStorageRepaintsTheView) {
    view_.show();
    // A window gets paint events only once it is exposed, so counting before that would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    TPaintCounter counter(view_);
    auto paintsAfter = [&](const std::function<void()>& change) {
        // Paints still waiting from earlier steps are handled first, so they are not counted for
        // this change.
        QApplication::processEvents();
        counter.Paints = 0;
        change();
        // A repaint request is queued rather than carried out at once, so the events have to run
        // before the count is read.
        QApplication::processEvents();
        return counter.Paints;
    };
    EXPECT_GT(paintsAfter([&] { event_->SetCaption("Dash cam"); }), 0) << "an edit";
    EXPECT_GT(paintsAfter([&] {
                  TSchedulerEventData data = event_->Data();
                  data.Start += kHour;
                  data.Finish += kHour;
                  storage_.PostEvent(data);
              }),
              0)
        << "a new appointment";
    EXPECT_GT(paintsAfter([&] { storage_.Refresh(); }), 0) << "a refresh";
    storage_.BeginUpdate();
    // The caption does change here, but the view is not told until EndUpdate, and that call then
    // accounts for the paint checked next.
    EXPECT_EQ(paintsAfter([&] { event_->SetCaption("Alarm"); }), 0) << "inside a bracket";
    EXPECT_GT(paintsAfter([&] { storage_.EndUpdate(); }), 0) << "at the bracket's end";
}

TEST_F(SchedulerDayViewTest, BadAppointmentsAreDrawnWithoutBreakingTheLayout) {
    TSchedulerEventData backwards;
    backwards.Caption = "Backwards";
    backwards.Start = kDay + 12 * kHour;
    // The finish lies an hour before the start, which gives a negative length.
    backwards.Finish = kDay + 11 * kHour;
    backwards.ResourceIds = {2};
    storage_.AddEvent(backwards);
    TSchedulerEventData unknownBay;
    unknownBay.Caption = "Unknown bay";
    unknownBay.Start = kDay + 10 * kHour;
    unknownBay.Finish = kDay + 11 * kHour;
    // The model has bays 1 to 5, so there is no column for this appointment.
    unknownBay.ResourceIds = {42};
    storage_.AddEvent(unknownBay);
    // Getting a picture at all is the check: layout and painting must both come through with these
    // two appointments in the storage.
    EXPECT_FALSE(GrabWidget(view_).isNull());
}

// A bay's caption is drawn whole (wrapped at its words onto the lines the
// bay row was given) wherever its words fit the column; only a word wider
// than the column is elided. A row of short captions stays one line high.
TEST_F(SchedulerDayViewTest, BayCaptionsGetTheHeaderLinesTheyNeed) {
    struct TCase {
        const char* Caption;
        int ViewWidth;
        double FontScale;
        // Whether the caption is expected to fit on the lines its row was given. It is false for
        // the one case whose long word is wider than the column.
        bool Whole;
    };
    const TCase cases[] = {
        {"Bay 4 - Tint and Lighting", 1400, 1.0, true},
        {"Bay 4 - Tint and Lighting", 700, 1.0, true},
        {"Bay 4 - Tint and Lighting", 700, 1.25, true},
        {"Bay 4 - Tint and Lighting", 560, 1.25, true},
        {"Detail, Wash, Wax and Interior Care", 700, 1.0, true},
        {"Bay 6 - Supercalifragilisticexpialidocious", 420, 1.0, false},
    };
    const QFont usual = view_.font();
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Caption) + " at " + std::to_string(c.ViewWidth) + " x" +
                     std::to_string(c.FontScale));
        TSchedulerStorage storage;
        for (int id = 1; id <= 5; ++id) {
            TSchedulerResource bay;
            bay.Id = id;
            // Bay 4 alone gets the caption under test; the short names beside it must each stay on
            // one line.
            bay.Name = id == 4 ? c.Caption : "Bay " + std::to_string(id);
            storage.AddResource(bay);
        }
        TSchedulerDayView view(storage);
        QFont font = usual;
        font.setPointSizeF(usual.pointSizeF() * c.FontScale);
        // Font and width both decide how captions wrap, so they are set before the sheet is asked
        // for.
        view.setFont(font);
        view.resize(c.ViewWidth, 600);
        const TSchedulerSheet sheet = view.Sheet();
        const QFontMetrics metrics = view.fontMetrics();
        // What the header has left below the day row belongs to the captions, cut to whole lines:
        // 40 pixels at a spacing of 17 would count as 2.
        const int room = static_cast<int>((sheet.HeaderHeight - sheet.DayRowHeight) / metrics.lineSpacing());
        const double textWidth = HeaderTextWidth(sheet.Grid.ColumnWidth);
        // This compares two truth values, so it also fails if the caption expected to be too long
        // turns out to fit.
        EXPECT_EQ(BayCaptionLines(metrics, c.Caption, textWidth) <= room, c.Whole) << room << " lines";
        EXPECT_GE(sheet.DayRowHeight, metrics.height()) << "the date fits its row";
        for (std::int32_t column : sheet.Grid.Columns) {
            if (column != 4) {
                EXPECT_EQ(BayCaptionLines(metrics, ColumnCaption(storage, column), textWidth), 1);
            }
        }
        // Guards the other side: a caption that fits on one line must not be given a taller row.
        if (metrics.horizontalAdvance(c.Caption) <= textWidth) {
            EXPECT_EQ(room, 1) << "one line is enough";
        }
    }
}

TEST_F(SchedulerDayViewTest, PictureOfABusyDay) {
    const char* captions[] = {"Remote start", "Stereo install", "Window tint", "Alarm check",  "Backup camera",
                              "Amp wiring",   "Subwoofer box",  "Dash cam",    "Speaker swap", "Head unit"};
    const std::int32_t colours[] = {LabelRgb(0xa4, 0xbd, 0xfc), LabelRgb(0x7a, 0xe7, 0xbf), LabelRgb(0xdb, 0xad, 0xff),
                                    LabelRgb(0xff, 0x88, 0x7c), LabelRgb(0xfb, 0xd7, 0x5b)};
    for (int i = 0; i < 39; ++i) {
        TSchedulerEventData data;
        data.Caption = captions[i % 10];
        data.Location = i % 3 == 0 ? "Lot B" : "";
        // The multiplication scatters the starts over 8 to 16 o'clock, with odd entries half an
        // hour later. Entry 1 gives 8 + 7 and a half, so 15:30, and lasts an hour.
        data.Start = kDay + (8 + (i * 7) % 9) * kHour + (i % 2) * 0.5 * kHour;
        data.Finish = data.Start + (1 + i % 3) * 0.5 * kHour;
        data.LabelColor = colours[i % 5];
        data.State = i % 4;
        // Entries 12, 25 and 38 get no bay at all, so the picture has something for the no-bay
        // column.
        if (i % 13 != 12)
            data.ResourceIds = {1 + i % 5};
        // Entry 11, for example, is on bay 2 from the line above and gets bay 4 here.
        if (i % 11 == 0)
            data.ResourceIds.push_back(1 + (i + 2) % 5); // on two bays
        storage_.AddEvent(data);
    }
    TSchedulerEventData allDay;
    allDay.Caption = "Fleet van";
    allDay.Start = allDay.Finish = kDay;
    allDay.AllDay = true;
    allDay.LabelColor = LabelRgb(0xc0, 0xc0, 0xc0);
    allDay.ResourceIds = {3};
    storage_.AddEvent(allDay);
    view_.resize(1100, 480);
    EXPECT_FALSE(SaveWidgetShot(view_, "scheduler-day-view").empty());
}

TEST_F(SchedulerDayViewTest, PictureOfAWorkWeek) {
    for (int i = 0; i < 24; ++i) {
        TSchedulerEventData data;
        data.Caption = i % 2 ? "Alarm check" : "Stereo install";
        // The days run from kDay - 4 to kDay and the hours from 8 to 15. Entry 7 falls on kDay - 2
        // at 15:00 and lasts two hours.
        data.Start = kDay - 4 + i % 5 + (8 + i % 8) * kHour;
        data.Finish = data.Start + (1 + i % 2) * kHour;
        // Over 24 entries the red part climbs from 122 to 237 and the blue falls from 231 to 139,
        // so both stay within a byte.
        data.LabelColor = LabelRgb(0x7a + i * 5, 0xb0, 0xe7 - i * 4);
        data.ResourceIds = {1 + i % 2};
        storage_.AddEvent(data);
    }
    TSchedulerViewSettings settings;
    settings.FirstDayOfWeek = TFirstDayOfWeek::Monday;
    view_.SetResourcesPerPage(2);
    // The last argument asks for the work week. Counted from Monday, the five days around the
    // Friday kDay begin at kDay - 4.
    view_.ShowWeek(kDay, settings, true);
    ASSERT_EQ(view_.Days().size(), 5u);
    EXPECT_EQ(view_.Days().front(), kDay - 4);
    view_.resize(1400, 460);
    EXPECT_FALSE(SaveWidgetShot(view_, "scheduler-week-view").empty());
}

} // namespace
} // namespace torvane::test
