// The calendar storage rebuilt from 1, 12 and 36 cached months of 150
// appointments each, as every month load does once the cache answered: the
// old events removed, one event made and filled per cached appointment, on
// five bays with the seventeen appointment fields. Time per rebuild, events
// made per second and the complexity fitted over the appointment count.
#include <chrono>

#include "scheduling/core/AppointmentFields.h"
#include "scheduling/core/AppointmentMapping.h"
#include "support/BenchSupport.h"

namespace torvane::bench {
namespace {

constexpr int kPerMonth = 150;
constexpr int kFirstYear = 2040;

TDateTime MonthStart(int index) {
    using namespace std::chrono;
    const year_month month = year(kFirstYear) / January + months(index);
    return static_cast<double>((sys_days(month / 1) - sys_days(year(1899) / December / 30)).count());
}

std::unique_ptr<hvScheduledInstall5> Appointment(TDateTime start, int number) {
    auto install = std::make_unique<hvScheduledInstall5>();
    install->InstallId = number + 1;
    install->Bays = std::to_string(number % 5 + 1) + "," + std::to_string((number + 2) % 5 + 1);
    install->Subject = "Remote start " + std::to_string(number);
    install->Description = "Shop";
    install->StartTime = start;
    install->EndTime = start + 2.0 / 24;
    install->WorkOrderId = "1A64-12630" + std::to_string(100000 + number);
    install->CustomerId = "80000001-1260000001";
    hvScheduledVehicle3& vehicle = *install->GetScheduledVehicle();
    vehicle.Make = "Subaru";
    vehicle.Model = "Outback";
    vehicle.Year = 2012;
    vehicle.VINNumber = "4S4BRBCC0C3204416";
    return install;
}

struct TLoadSetup {
    ThvSchedulerCacher Cache;
    TSchedulerStorage Storage;

    explicit TLoadSetup(int months) {
        DefineAppointmentFields(Storage);
        for (std::int32_t id = 1; id <= 5; ++id) {
            TSchedulerResource bay;
            bay.Id = id;
            Storage.AddResource(bay);
        }
        for (int m = 0; m < months; ++m) {
            hvScheduledInstall5Array installs;
            for (int i = 0; i < kPerMonth; ++i)
                installs.Add(Appointment(MonthStart(m) + i % 28 + 0.375, m * kPerMonth + i));
            Cache.StoreInstalls(installs, {MonthStart(m), MonthStart(m + 1) - 1.0 / 86400000});
        }
    }
};

void BM_RebuildStorageFromCachedMonths(benchmark::State& state) {
    const int months = static_cast<int>(state.range(0));
    TLoadSetup setup(months);
    int made = 0;
    for (auto _ : state) {
        setup.Storage.BeginUpdate();
        setup.Storage.ClearEvents();
        setup.Storage.EndUpdate();
        setup.Storage.BeginUpdate();
        made = AddCachedMonthEvents(setup.Storage, setup.Cache.Months());
        setup.Storage.EndUpdate();
    }
    state.counters["events_per_s"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
    state.SetComplexityN(static_cast<std::int64_t>(months) * kPerMonth);
}

BENCHMARK(BM_RebuildStorageFromCachedMonths)->Arg(1)->Arg(12)->Arg(36)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace torvane::bench

BENCHMARK_MAIN();
