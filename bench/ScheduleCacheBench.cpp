// The month cache with 1, 12 and 36 cached months of 150 appointments each:
// a month read from the stand-in scheduling service over HTTP (the call and
// the store of its three months), a fresh month answered from the cache, and
// the store of every cached appointment; the memory the cache holds and the
// complexity fitted over the month counts.
#include <malloc.h>

#include <chrono>

#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "scheduling/core/hvScheduleCacher.h"
#include "support/BenchSupport.h"
#include "support/StandInBenchServer.h"

namespace torvane::bench {
namespace {

constexpr int kMaxMonths = 36;
constexpr int kPerMonth = 150;
constexpr int kFirstYear = 2040;

TDateTime MonthStart(int index) {
    using namespace std::chrono;
    const year_month month = year(kFirstYear) / January + months(index);
    return static_cast<double>((sys_days(month / 1) - sys_days(year(1899) / December / 30)).count());
}

void SeedAppointments(server::TServerDatabase& db) {
    for (int m = 0; m < kMaxMonths; ++m)
        db.ExecuteFixed("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                        std::to_string(kPerMonth - 1) +
                        ") INSERT INTO scheduled_installs (company_id, bays, subject, description, start_time, "
                        "end_time, vehicle_make, vehicle_model, vehicle_year) SELECT 1, '1,2', 'Remote start ' || i, "
                        "'Shop', " +
                        std::to_string(MonthStart(m)) + " + (i % 28) + 0.375, " + std::to_string(MonthStart(m)) +
                        " + (i % 28) + 0.5, 'Subaru', 'Outback', 2012 FROM n");
}

// The server, a signed-in session and a cache filled with the first `months`
// months, each read once (and so fresh).
struct TCacheSetup {
    TStandInBenchServer Server{{"torvane-bench-schedule-", SeedAppointments, false}};
    TBenchClient Client{Server};
    ThvSessionManager Session;
    ThvSchedulerCacher Cache;
    std::size_t HeldBytes = 0;

    explicit TCacheSetup(int months) {
        Session.SetLocation(Server.ServiceURL());
        Session.LoginResult()->SessionId = Client.SessionId;
        Cache.SetSessionManager(&Session);
        Cache.SetFreshSeconds(3600);
        // A first read of an empty year opens the channel and message.
        Cache.GetMonth(kFirstYear - 10, 1, 0, 0, true);
        const std::size_t before = mallinfo2().uordblks;
        for (int m = 0; m < months; ++m)
            Cache.GetMonth(kFirstYear + m / 12, m % 12 + 1, 0, 0, true);
        HeldBytes = mallinfo2().uordblks - before;
    }
    ~TCacheSetup() { FreeROChannelsAndMessages(); }
};

void Report(benchmark::State& state, const TCacheSetup& setup) {
    state.counters["held_KB"] = static_cast<double>(setup.HeldBytes) / 1024.0;
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
    state.SetComplexityN(state.range(0));
}

void BM_ReadMonthFromService(benchmark::State& state) {
    const int months = static_cast<int>(state.range(0));
    TCacheSetup setup(months);
    const int middle = months / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.Cache.GetMonth(kFirstYear + middle / 12, middle % 12 + 1, 1, 1, true));
    Report(state, setup);
}

void BM_FreshMonthFromCache(benchmark::State& state) {
    const int months = static_cast<int>(state.range(0));
    TCacheSetup setup(months);
    const int last = months - 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.Cache.GetMonth(kFirstYear + last / 12, last % 12 + 1, 1, 1, false));
    Report(state, setup);
}

void BM_StoreCachedMonths(benchmark::State& state) {
    const int months = static_cast<int>(state.range(0));
    TCacheSetup setup(months);
    // Every cached appointment in one array, as one read of the whole span.
    hvScheduledInstall5Array installs;
    for (int m = 0; m < months; ++m) {
        const hvScheduledInstall5Array& held = setup.Cache.FindCachedMonth(m % 12 + 1, kFirstYear + m / 12)->Installs;
        for (int i = 0; i < held.Count(); ++i) {
            auto copy = std::make_unique<hvScheduledInstall5>();
            copy->Assign(held.GetItems(i));
            installs.Add(std::move(copy));
        }
    }
    const TScheduleSpan span{MonthStart(0), MonthStart(months) - 1.0 / 86400000};
    for (auto _ : state)
        setup.Cache.StoreInstalls(installs, span);
    state.SetItemsProcessed(state.iterations() * installs.Count());
    Report(state, setup);
}

BENCHMARK(BM_ReadMonthFromService)->Arg(1)->Arg(12)->Arg(36)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FreshMonthFromCache)->Arg(1)->Arg(12)->Arg(36)->Unit(benchmark::kNanosecond)->Complexity();
BENCHMARK(BM_StoreCachedMonths)->Arg(1)->Arg(12)->Arg(36)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace torvane::bench

BENCHMARK_MAIN();
