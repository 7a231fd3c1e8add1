// The schedule's first open in a started main window, as the Schedule
// command makes it (the Scheduling group's frame built then, on its first
// use, as in a window the program's start-up made), against the stand-in server on loopback holding 600
// appointments in each of this month and its neighbours, with an accounting
// company file configured (the search bar then searches by customer): timed
// from the command until the month's appointments are in the calendar, the
// day view has painted them and the window's thread has settled (what the
// open set off after that paint is part of the wait). The iteration's time
// is the window thread's blocks together (what the user waits on);
// longest_ms, wall_ms (until the last block) and blocks are counters
// averaged over the iterations. Each iteration starts a new main window (a
// new month cache).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/dmApplication.h"
#include "app/shell/fMain.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fSchedule.h"
#include "server/ServerDatabase.h"
#include "support/BenchSupport.h"
#include "support/DeskMainWindow.h"
#include "support/MainWindowBenchMain.h"
#include "support/ShopMonths.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/TestHome.h"
#include "utils/kbxSettings.h"

namespace torvane::bench {
namespace {

// Days since 30 Dec 1899 of the first of the month `offset` months from this one.
int MonthStartDay(int offset) {
    const QDate first = QDate::currentDate().addMonths(offset);
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(first.year(), first.month(), 1)));
}

// A shop's month of appointments in the month before, this month and the
// month after.
void SeedAroundToday(server::TServerDatabase& db) {
    for (int offset = -1; offset <= 1; ++offset)
        InsertMonthAppointments(db, MonthStartDay(offset));
}

TSchedulePage* SchedulePage(TMainForm& form) {
    return qobject_cast<TSchedulePage*>(form.FindPage(PageClassOf<TSchedulePage>()));
}

void BM_ScheduleFirstOpen(benchmark::State& state) {
    const test::TempFolder folder("torvane-bench-schedule-open-file-");
    const std::string companyFile = folder.Path() + "Shop.qbw";
    std::ofstream(companyFile) << "company";
    int events = 0;
    for (auto _ : state) {
        auto form = StartDeskMainWindow(state, companyFile, TDeskSettings::Stored, TDeskFrames::OnFirstUse);
        if (!form)
            return;
        if (SchedulePage(*form) || form->GroupFrameBuilt("SchedulingGroup") || !SchedulingData) {
            state.SkipWithError("the schedule is open before the command, or there is no desk");
            return;
        }
        const TWindowThreadBlocks blocks =
            MeasureUntilShown([&] { form->ExecuteAction("SchedulingAction"); },
                              [&] {
                                  return SchedulePage(*form) && !SchedulingData->MonthReadPending() &&
                                         SchedulingData->SchedulerStorage().EventCount() > 0;
                              },
                              [&]() -> QWidget* {
                                  TSchedulePage* page = SchedulePage(*form);
                                  return page ? page->Scheduler() : nullptr;
                              },
                              std::chrono::minutes(5), TUntil::Settled);
        ReportUntilShown(state, blocks);
        events = SchedulingData->SchedulerStorage().EventCount();
        form.reset();
        QCoreApplication::processEvents();
    }
    state.counters["events"] = events;
    state.counters["peak_MiB"] = PeakResidentMegabytes();
}

BENCHMARK(BM_ScheduleFirstOpen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench

int main(int argc, char** argv) {
    using namespace torvane::bench;
    return RunMainWindowBenchmarks<TTimedApplication>(
        argc, argv, {.FolderPrefix = "torvane-bench-schedule-open-", .Seed = SeedAroundToday, .HomePages = true});
}
