// The schedule search's result rows: 100, 1,000 and 5,000 found appointments,
// each on three of 12 bays, turned into grid rows (bay names included).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "scheduling/core/ScheduleResultRow.h"

namespace torvane {
namespace {

constexpr int kBays = 12;

std::vector<TSchedulerResource> Bays() {
    std::vector<TSchedulerResource> bays(kBays);
    for (int i = 0; i < kBays; ++i) {
        // Ids run from 1 to 12, the same numbers the appointments' Bays text uses, so each id
        // there has a bay to match.
        bays[static_cast<std::size_t>(i)].Id = i + 1;
        bays[static_cast<std::size_t>(i)].Name = "Install Bay #" + std::to_string(i + 1);
    }
    return bays;
}

void BM_ResultRows(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    hvScheduledInstall5Array results;
    for (int i = 0; i < count; ++i) {
        auto install = std::make_unique<hvScheduledInstall5>();
        install->Subject = "Remote start " + std::to_string(i);
        // Offsets of 0, 4 and 8 modulo 12 keep the three bays distinct: i = 10 gives "11,3,7".
        install->Bays = std::to_string(i % kBays + 1) + "," + std::to_string((i + 4) % kBays + 1) + "," +
                        std::to_string((i + 8) % kBays + 1);
        install->SetScheduledVehicle(std::make_unique<hvScheduledVehicle3>());
        results.Add(std::move(install));
    }
    const std::vector<TSchedulerResource> bays = Bays();
    for (auto _ : state) {
        // A new vector in each iteration puts filling and freeing the rows into the measured time,
        // while the reserve keeps regrowth out of it.
        std::vector<TScheduleResultRow> rows;
        rows.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            rows.push_back(ScheduleResultRow(*results.GetItems(i), bays));
        benchmark::DoNotOptimize(rows.data());
    }
    // The number of bays stays at 12 for each size, so the fit covers growth in appointments
    // alone.
    state.SetComplexityN(count);
}

} // namespace
} // namespace torvane

BENCHMARK(torvane::BM_ResultRows)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
