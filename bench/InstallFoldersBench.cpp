// Reads an installs folder of 100 to 1,000 vehicle folders of one model year
// (each with a project) and lists that year's rows, as the installs page
// does when a year node is opened. The fitted complexity over the folder
// counts shows whether the listing stays linear in the folders.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "guide/core/uInstallFolders.h"
#include "support/BenchSupport.h"
#include "tests/support/TestHome.h"

namespace torvane {
namespace {

namespace fs = std::filesystem;

void BM_ListYearFolders(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string installs = test::MakeTempFolder("torvane-bench-installs-");
    for (int i = 0; i < count; ++i)
        fs::create_directories(installs + "2004 Make " + std::to_string(i) + "   Model Body Trim/Remote Start");
    for (auto _ : state) {
        const std::vector<TInstallRow> rows = InstallRowsOfYear(ReadVehicleFolders(installs), 2004);
        benchmark::DoNotOptimize(rows.size());
    }
    fs::remove_all(installs);
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
    state.counters["folders_per_s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(count);
}
BENCHMARK(BM_ListYearFolders)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace torvane

BENCHMARK_MAIN();
