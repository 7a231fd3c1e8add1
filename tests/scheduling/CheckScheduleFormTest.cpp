// The check-schedule dialog over the stand-in scheduling service: its own
// read-only storage fed from the month cache, the shop's work times on its
// bays only, the bays per page, the block handed back, and a picture of a
// busy day.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/core/dmApplication.h"
#include "scheduling/core/AppointmentFields.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fCheckSchedule.h"
#include "tests/app/core/RecordingUi.h"
#include "tests/app/support/AppTestFixture.h"
#include "tests/scheduling/FakeTransactionEditor.h"
#include "tests/scheduling/ScheduleDates.h"
#include "tests/support/WidgetShot.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// Drives a read-only schedule dialog against an in-process server and checks that it leaves the
// main schedule alone. The fixture stores eight appointments on one day in 2031 and then reloads
// the main storage for the current month, so the server knows that day but the main storage does
// not show it. The dialog therefore has to fetch the day into its own storage when a block is
// selected. Other tests change options or settings first, build the dialog afterwards and look at
// the outcome, down to header colours.
const TDateTime kBusyDay = At(2031, 3, 7);

class CheckScheduleFormTest : public AppTestFixture {
protected:
    // The order matters: the server and login come before the application data, and the factory is
    // registered before it too, because SchedulingData is picked up right after that object is
    // built. Bays and resources are loaded next, since the stored appointments need resource ids.
    void SetUp() override {
        StartServer("torvane-check-schedule-", {.InProcess = true, .WriteConfig = true});
        StoreLogin("demo", "demo");
        RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
        data_ = std::make_unique<TApplicationData>(&ui_);
        module_ = SchedulingData;
        ASSERT_NE(module_, nullptr);
        module_->LoadInstallBays();
        module_->LoadResources(Main());
        // StoreBusyDay spreads its appointments over resources 0 to 2 and would index past the end
        // with fewer than three.
        ASSERT_GE(Main().Resources().size(), 3u);
        StoreBusyDay();
        // Loads the month of the current time into the main storage, which takes the busy day out
        // of it again; the first test asserts this before relying on it.
        module_->LoadMonth(false, data_->Ui().Now());
    }
    void TearDown() override {
        // The application data goes first, while the factory and the server it was built on are
        // still there.
        data_.reset();
        RegisterSchedulingDataFactory({});
        ShutDownServer();
    }
    TSchedulerStorage& Main() { return module_->SchedulerStorage(); }

    // Appointments across the bays from morning to evening, stored through
    // the main storage.
    void StoreBusyDay() {
        const char* captions[] = {"Remote start", "Alarm and pager", "Window tint", "Head unit",
                                  "Rear camera",  "Subwoofer box",   "Dash cam",    "Radar detector"};
        // Start times run hourly from 8:00 to 15:00, lengths cycle through one, two and three
        // hours, and bays cycle in step. For i = 4 that is 12:00 to 14:00 on the second bay.
        for (int i = 0; i < 8; ++i) {
            TSchedulerEventData data;
            data.Start = kBusyDay + (8 + i) / 24.0;
            data.Finish = data.Start + (i % 3 + 1) / 24.0;
            data.ResourceIds = {Main().Resources().at(i % 3).Id};
            data.LabelColor = 8689404;
            TSchedulerEvent& event = *Main().AddEvent(data);
            event.SetCaption(captions[i]);
        }
    }
    // A TDateTime counts days with the time as its fraction, so rounding down the start leaves the
    // day to compare with.
    static std::vector<std::string> Captions(const TSchedulerStorage& storage, TDateTime day) {
        std::vector<std::string> captions;
        for (int i = 0; i < storage.EventCount(); ++i)
            if (std::floor(storage.Event(i)->Data().Start) == day)
                captions.push_back(storage.Event(i)->Data().Caption);
        return captions;
    }

    // Declared before data_, which holds its address, so it is destroyed later.
    TRecordingUi ui_;
    std::unique_ptr<TApplicationData> data_;
    TSchedulingData* module_ = nullptr;
};

TEST_F(CheckScheduleFormTest, AnotherMonthLoadsWithoutTouchingTheMainSchedule) {
    const int mainEvents = Main().EventCount();
    ASSERT_TRUE(Captions(Main(), kBusyDay).empty()) << "the main schedule shows this month";
    // Resets the call counts, so the stores and loads made by SetUp do not count towards the
    // figures checked below.
    ClearCalls();
    TCheckScheduleForm form;
    // A block from 10:30 to 11:30 on the second bay; its start and bay are expected back from
    // SelectedBlock at the end.
    const TSchedulerSelection block{kBusyDay + 10.5 / 24, kBusyDay + 11.5 / 24, Main().Resources().at(1).Id};
    form.SelectBlock(block);
    EXPECT_EQ(Captions(form.SchedulerStorage, kBusyDay).size(), 8u);
    EXPECT_EQ(Calls("GetScheduledInstalls5"), 1) << "the month not cached yet, without its neighbours";
    EXPECT_EQ(Main().EventCount(), mainEvents);
    EXPECT_TRUE(Captions(Main(), kBusyDay).empty());

    // Read-only: no editor, no new appointment, nothing stored.
    const TTransactionEditorRecorder editors;
    // With the recorder in place of the transaction editor, an editor opened by the calls below
    // would show up as a record rather than as a window.
    RegisterSchedulingEventEditor();
    form.Scheduler->EditEvent(*form.SchedulerStorage.Event(0));
    const int shown = form.SchedulerStorage.EventCount();
    form.Scheduler->NewEventAtSelection(false);
    EXPECT_TRUE(form.Scheduler->ReadOnly());
    EXPECT_TRUE(editors.Editors.empty());
    EXPECT_EQ(form.SchedulerStorage.EventCount(), shown);
    for (const char* write : {"AddScheduledInstall4", "SetScheduledInstall4", "DeleteScheduledInstall"})
        EXPECT_EQ(Calls(write), 0) << write;

    const TSchedulerSelection chosen = form.SelectedBlock();
    EXPECT_EQ(chosen.Start, block.Start);
    EXPECT_EQ(chosen.ResourceId, block.ResourceId);
    form.show();
    EXPECT_FALSE(SaveWidgetShot(form, "check-schedule-busy-day").empty());
}

TEST_F(CheckScheduleFormTest, TheShopsWorkTimesGoOnlyToTheDialogsBays) {
    hvSchedulingOptions3 options;
    options.Assign(&module_->GetSchedulingOptions());
    // December 30, 1899 is day zero of TDateTime, so these values are pure times of day: 7:30 is
    // 7.5 / 24 = 0.3125 and 18:00 is 0.75.
    options.WorkDayStart = At(1899, 12, 30, 7, 30);
    options.WorkDayEnd = At(1899, 12, 30, 18, 0);
    module_->SetSchedulingOptions(options);
    const std::vector<TSchedulerResource> before = Main().Resources();
    {
        // The inner scope ends the dialog's life before the last checks, so the main bays are
        // compared both while it exists and after it is gone.
        TCheckScheduleForm form;
        ASSERT_FALSE(form.SchedulerStorage.Resources().empty());
        EXPECT_DOUBLE_EQ(form.SchedulerStorage.Resources()[0].WorkStart, 7.5 / 24);
        EXPECT_DOUBLE_EQ(form.SchedulerStorage.Resources()[0].WorkFinish, 18.0 / 24);
        ASSERT_EQ(Main().Resources().size(), before.size());
        EXPECT_EQ(Main().Resources()[0].WorkStart, before[0].WorkStart);
    }
    EXPECT_EQ(Main().Resources()[0].WorkStart, before[0].WorkStart);
    EXPECT_EQ(Main().Resources()[0].WorkFinish, before[0].WorkFinish);
}

TEST_F(CheckScheduleFormTest, BaysPerPageFollowTheSettings) {
    struct TCase {
        bool LimitBays;
        int BaysPerPage; // 0: not set
        int Shown;
    };
    // The unset count first: a setting once read keeps its value.
    const TCase cases[] = {{true, 0, 3}, {false, 2, 0}, {true, 2, 2}};
    for (const TCase& c : cases) {
        TkbxSettings& settings = *data_->GetSettings();
        settings.WriteBool("LimitBays", c.LimitBays);
        // Skipping the write leaves the setting truly unset in the first case, which is not the
        // same as storing 0.
        if (c.BaysPerPage > 0)
            settings.WriteInteger("BaysPerPage", c.BaysPerPage);
        TCheckScheduleForm form;
        EXPECT_EQ(form.Scheduler->ResourcesPerPage(), c.Shown) << c.LimitBays << " " << c.BaysPerPage;
    }
}

// Scrolled to the work start, the dialog still shows the day and bay
// headers at its top, and the column of appointments without a bay has its
// caption.
TEST_F(CheckScheduleFormTest, TheHeadersStayInSightWhenTheDayIsScrolled) {
    TCheckScheduleForm form;
    form.SelectBlock({kBusyDay + 10.5 / 24, kBusyDay + 11.5 / 24, Main().Resources().at(1).Id});
    ASSERT_TRUE(ShowAndActivate(form));
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("SchedulerScrollBox"));
    ASSERT_NE(scroll, nullptr);
    // Without a scrolled position the headers would be in sight anyway and the colour checks would
    // prove nothing.
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0) << "the dialog opens at the work start";
    const TTimeGridGeometry grid = form.Scheduler->Geometry();
    ASSERT_FALSE(grid.Columns.empty());
    EXPECT_EQ(grid.Columns.back(), kNoBayColumn);
    EXPECT_EQ(ColumnCaption(form.SchedulerStorage, kNoBayColumn), "No bay");
    EXPECT_EQ(ColumnCaption(form.SchedulerStorage, grid.Columns.front()),
              QString::fromStdString(Main().Resources().front().Name));
    const QImage seen = scroll->viewport()->grab().toImage();
    // The picture's pixels at any scale (QT_SCALE_FACTOR) from the view's own.
    const auto pixel = [&seen](double x, double y) {
        // Converts view coordinates to picture pixels: at a ratio of 2, the point (10, 3) is read
        // at pixel (20, 6).
        return seen.pixelColor((QPointF(x, y) * seen.devicePixelRatio()).toPoint());
    };
    // The day row's colour along the top of what is seen.
    const QColor dayRow = pixel(grid.Left + grid.ColumnWidth / 2, 3);
    EXPECT_EQ(dayRow, QColor(0xe4, 0xe8, 0xee)) << dayRow.name().toStdString();
    // The day row takes the first 20 units, so this reads 3 units into the bay row and 3 in from
    // the column's left edge.
    const QColor bayRow = pixel(grid.Left + 3, 20 + 3);
    EXPECT_EQ(bayRow, QColor(0xf0, 0xf2, 0xf6)) << bayRow.name().toStdString();
    // A press on the headers selects nothing beneath them.
    const TSchedulerSelection before = form.Scheduler->Selection();
    // The click goes to the scheduler widget and not to the viewport, so the scroll offset is
    // added to reach the header at the visible top. Horizontally it falls in the middle of the
    // second column.
    const QPoint onHeader(static_cast<int>(grid.Left + grid.ColumnWidth * 1.5),
                          scroll->verticalScrollBar()->value() + 5);
    QTest::mouseClick(form.Scheduler, Qt::LeftButton, {}, onHeader);
    EXPECT_EQ(form.Scheduler->Selection().Start, before.Start);
    EXPECT_EQ(form.Scheduler->Selection().ResourceId, before.ResourceId);
    EXPECT_FALSE(SaveWidgetShot(form, "check-schedule-scrolled").empty());
}

} // namespace
} // namespace torvane::test
