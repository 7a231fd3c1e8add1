// Moving the schedule month by month through a shop's year: 7,200
// appointments (600 a month) on the stand-in scheduling service, each move a
// month the cache does not hold fresh, made as the month navigator makes it
// with the schedule page shown, timed as the window's thread sees it until
// the page has painted the month. The iteration's time is the window
// thread's blocks together (what the user waits on); longest_ms, wall_ms and
// blocks are counters, worst_block_ms the longest block of all the moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/core/AppServices.h"
#include "scheduling/calendar/SchedulerDayView.h"
#include "scheduling/core/SchedulingCall.h"
#include "scheduling/dmScheduling.h"
#include "scheduling/fSchedule.h"
#include "server/ServerDatabase.h"
#include "support/BenchApplication.h"
#include "support/ShopMonths.h"
#include "support/WindowThreadBlocks.h"

namespace torvane::bench {
namespace {

constexpr int kMonths = 12;

TDateTime DayNumber(std::chrono::year_month_day day) {
    using namespace std::chrono;
    return static_cast<TDateTime>((sys_days(day) - sys_days(year(1899) / December / 30)).count());
}

TDateTime MonthStart(int index) {
    using namespace std::chrono;
    return DayNumber((year(2027) / January + months(index)) / 1);
}

// A shop's month of appointments in each month of the year.
void SeedYear(server::TServerDatabase& db) {
    for (int m = 0; m < kMonths; ++m)
        InsertMonthAppointments(db, static_cast<int>(MonthStart(m)));
}

// Each move goes to the next month of the year, the day view to its 15th;
// every month is read from the service (freshness off) with its
// neighbours, whose span the storage then shows anew.
void BM_MonthMove(benchmark::State& state) {
    TSchedulingData& scheduling = *SchedulingData;
    scheduling.GetSchedulerCacher().SetFreshSeconds(0);
    // The page as the main window opens it.
    TSchedulePage page;
    page.LoadLayout();
    page.ApplySettings();
    page.ApplyLookAndFeel();
    page.resize(1100, 700);
    page.show();
    QCoreApplication::processEvents();
    int month = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const TDateTime date = MonthStart(month++ % kMonths) + 14;
        const TWindowThreadBlocks blocks = MeasureUntilShown(
            [&] {
                // What the month navigator does on a pick.
                page.Scheduler()->GoToDate(date);
                scheduling.MoveToMonth(date);
                page.CancelSearch();
            },
            [&] { return !scheduling.MonthReadPending(); }, [&] { return page.Scheduler(); });
        ReportUntilShown(state, blocks);
        worstMs = std::max(worstMs, blocks.LongestMs);
    }
    // The longest block of all the moves.
    state.counters["worst_block_ms"] = worstMs;
    state.counters["events"] = scheduling.SchedulerStorage().EventCount();
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

BENCHMARK(BM_MonthMove)->Iterations(kMonths)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench

int main(int argc, char** argv) {
    using namespace torvane;
    RegisterSchedulingDataFactory([] { return std::make_unique<TSchedulingData>(); });
    return bench::RunApplicationBenchmarks(
        argc, argv, {.FolderPrefix = "torvane-bench-month-move-", .Seed = bench::SeedYear}, [](TApplicationData&) {
            // Signed in before the first move, as the program is.
            BeginSchedulingCall(AppSessionManager());
        });
}
