// The common installs of the Vehicles navigator, fetched from the stand-in
// server on loopback (a stale cache every time: one request for both
// tables, then both cache files written), with 10^3, 10^4 and 10^5
// attribute rows spread over the 25 categories:
// - BM_CommonInstallsOnWindowThread: the load on the window's thread
//   (LoadCommonInstallStructure), then the navigator's build that lists the
//   categories;
// - BM_CommonInstallsResponsive: the navigator's build, which loads them on a
//   thread of its own, and the event loop run until the categories are
//   listed.
// blocked_ms is the longest the window's thread went without returning to
// its event loop (the build, then each pass of the loop), the median over
// the iterations; the iteration's time is the whole wait (real time, with the
// CPU time of every thread of the process).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/core/dmApplication.h"
#include "content/core/dmDataAbstract.h"
#include "content/tables/ContentTableRules.h"
#include "guide/fVehicleCategories.h"
#include "server/ServerDatabase.h"
#include "support/BenchApplication.h"
#include "utils/kbxSettings.h"

using namespace torvane;

namespace {

bench::TBenchApplication& World() { return bench::BenchApplication(); }

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The server's common installs hold rows attribute rows.
void SeedAttributeRows(int rows) {
    static int seeded = -1;
    if (seeded == rows)
        return;
    server::TServerDatabase& db = World().Server->Database();
    db.ExecuteFixed("DELETE FROM \"CommonInstallAttributes\"");
    db.ExecuteFixed("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(rows - 1) +
                    "), c AS (SELECT \"CategoryId\" AS id, row_number() OVER (ORDER BY \"CategoryId\") - 1 AS k "
                    "FROM \"CommonInstallCategories\") INSERT INTO \"CommonInstallAttributes\" SELECT c.id, "
                    "500000 + i, 43525.333333, 45779.395833 FROM n JOIN c ON c.k = i % 25");
    seeded = rows;
}

// A content data module of its own for each iteration, with a stale cache.
std::unique_ptr<TDataAbstractData> FreshModule() {
    World().Data->GetSettings()->WriteFloat("CommonInstallStructureDate", 0);
    return std::make_unique<TDataAbstractData>(*World().Data);
}

void Report(benchmark::State& state, const std::vector<double>& blocked, size_t listed) {
    state.counters["blocked_ms"] = Median(blocked);
    state.counters["categories"] = static_cast<double>(listed);
    state.SetComplexityN(state.range(0));
}

void BM_CommonInstallsOnWindowThread(benchmark::State& state) {
    SeedAttributeRows(static_cast<int>(state.range(0)));
    std::vector<double> blocked;
    size_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto module = FreshModule();
        auto frame = std::make_unique<TVehicleCategoriesFrame>();
        frame->resize(305, 600);
        state.ResumeTiming();
        QElapsedTimer pass;
        pass.start();
        module->LoadCommonInstallStructure();
        frame->RebuildTree();
        blocked.push_back(pass.nsecsElapsed() / 1e6);
        state.PauseTiming();
        listed = frame->CommonInstallNodes().size();
        frame.reset();
        module.reset();
        state.ResumeTiming();
    }
    Report(state, blocked, listed);
}

void BM_CommonInstallsResponsive(benchmark::State& state) {
    SeedAttributeRows(static_cast<int>(state.range(0)));
    std::vector<double> blocked;
    size_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto module = FreshModule();
        auto frame = std::make_unique<TVehicleCategoriesFrame>();
        frame->resize(305, 600);
        state.ResumeTiming();
        QElapsedTimer pass;
        pass.start();
        frame->RebuildTree();
        double longest = pass.nsecsElapsed() / 1e6;
        while (frame->CommonInstallsLoading()) {
            // An idle window between passes, as a user's would be.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            pass.restart();
            QApplication::processEvents();
            longest = std::max(longest, pass.nsecsElapsed() / 1e6);
        }
        blocked.push_back(longest);
        state.PauseTiming();
        listed = frame->CommonInstallNodes().size();
        if (listed == 0)
            state.SkipWithError("no common installs were listed");
        frame.reset();
        module.reset();
        state.ResumeTiming();
    }
    Report(state, blocked, listed);
}

#define ATTRIBUTE_ROWS(bm)                                                                                             \
    BENCHMARK(bm)                                                                                                      \
        ->RangeMultiplier(10)                                                                                          \
        ->Range(1000, 100000)                                                                                          \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseRealTime()                                                                                                \
        ->MeasureProcessCPUTime()                                                                                      \
        ->Complexity()

ATTRIBUTE_ROWS(BM_CommonInstallsOnWindowThread);
ATTRIBUTE_ROWS(BM_CommonInstallsResponsive);

} // namespace

int main(int argc, char** argv) {
    return bench::RunApplicationBenchmarks(argc, argv, {.FolderPrefix = "torvane-bench-common-installs-"},
                                           [](TApplicationData& data) {
                                               RegisterContentTableRules();
                                               data.SelectVehicle(409);
                                               data.SetSuppressBlankValues(false);
                                           });
}
