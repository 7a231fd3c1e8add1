// The installer report's grid (records grouped by technician, sorted,
// groups expanded) and chart (hours per technician and bay) filled from
// 1,000, 3,000 and 10,000 appointments of two technicians each, out of forty
// technicians on four bays: time, appointments per second, fitted
// complexity (the grid from the records the worker made). And the whole
// report over a year of a busy shop (7,200 appointments on the stand-in
// scheduling service, read by the signed-in program): from the run's start
// to the grid shown, the window's thread's longest block as the time, the
// sum of its blocks and the wall time as counters.
#include <benchmark/benchmark.h>

#include <string>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "platform/SysUtils.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "reports/fInstallerReport.h"
#include "scheduling/core/InstallerReport.h"
#include "scheduling/core/SchedulingCall.h"
#include "support/BenchApplication.h"
#include "support/BenchSupport.h"
#include "support/WindowThreadBlocks.h"

namespace torvane::bench {
namespace {

constexpr int kTechnicians = 40;
constexpr int kBays = 4;
constexpr int kYearAppointments = 7200;
// The year on the service, far from the sample data's appointments.
constexpr TDateTime kYearStart = 51136; // 1 January 2040

std::vector<TSchedulerResource> Bays() {
    std::vector<TSchedulerResource> bays;
    for (int id = 1; id <= kBays; ++id) {
        TSchedulerResource bay;
        bay.Id = id;
        bay.Name = "Bay " + std::to_string(id);
        bays.push_back(bay);
    }
    return bays;
}

// Appointments over days (a month unless told): one to three hours each, on
// one or two bays.
std::unique_ptr<hvScheduledInstall5Array> Appointments(int count, int days = 28) {
    auto installs = std::make_unique<hvScheduledInstall5Array>();
    for (int at = 0; at < count; ++at) {
        hvScheduledInstall5& install = *installs->AddNew();
        install.Subject = Format("Job %d", at);
        install.StartTime = 47000 + at % days + (8 + at % 8) / 24.0;
        install.EndTime = install.StartTime + (1 + at % 3) / 24.0;
        install.Bays = at % 2 ? std::to_string(1 + at % kBays) : Format("%d,%d", 1 + at % kBays, 1 + (at + 1) % kBays);
        auto installers = std::make_unique<hvEmployeeArray>();
        for (int person : {at % kTechnicians, (at * 7 + 3) % kTechnicians}) {
            auto& employee = *installers->GetItems(installers->Add(std::make_unique<hvEmployee>()));
            employee.EmployeeId = person % 2 ? Format("80000%03d-1290000000", person) : std::string();
            employee.Name = Format("Technician %02d", person);
        }
        install.SetInstallers(std::move(installers));
    }
    return installs;
}

void BM_FillInstallerGrid(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto installs = Appointments(count);
    // The records as the worker makes them; the grid fills from a copy.
    const std::vector<TInstallerReportRow> rows = InstallerReportRows(*installs, Bays(), EventLabels(), {});
    TInstallerReportFrame frame;
    frame.SetResources(Bays());
    frame.resize(1000, 700);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TInstallerReportRow> copy = rows;
        state.ResumeTiming();
        frame.FillGrid(std::move(copy));
    }
    state.SetComplexityN(count);
    state.counters["appointments/s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

void BM_FillInstallerChart(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto installs = Appointments(count);
    TInstallerReportFrame frame;
    frame.SetResources(Bays());
    for (auto _ : state)
        frame.FillChart(*installs);
    state.SetComplexityN(count);
    state.counters["appointments/s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

// The year's appointments as Appointments(count, 365) makes them, written
// to the stand-in's database: forty technicians, every second one an
// accounting employee.
void SeedYear(server::TServerDatabase& db) {
    const std::string count = std::to_string(kYearAppointments);
    const std::string start = std::to_string(kYearStart);
    db.ExecuteFixed("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + count +
                    " - 1) INSERT INTO scheduled_installs (company_id, bays, subject, start_time, end_time) "
                    "SELECT 1, CASE WHEN i % 2 = 1 THEN CAST(1 + i % 4 AS TEXT) "
                    "ELSE (1 + i % 4) || ',' || (1 + (i + 1) % 4) END, 'Job ' || i, " +
                    start + " + i % 365 + (8 + i % 8) / 24.0, " + start +
                    " + i % 365 + (8 + i % 8) / 24.0 + (1 + i % 3) / 24.0 FROM n");
    db.ExecuteFixed("INSERT INTO scheduled_install_installers (install_id, position, employee_id, name) "
                    "SELECT install_id, position, CASE WHEN person % 2 = 1 THEN printf('80000%03d-1290000000', "
                    "person) ELSE '' END, printf('Technician %02d', person) FROM ("
                    "SELECT install_id, 0 AS position, CAST(substr(subject, 5) AS INTEGER) % 40 AS person "
                    "FROM scheduled_installs WHERE subject LIKE 'Job %' UNION ALL "
                    "SELECT install_id, 1, (CAST(substr(subject, 5) AS INTEGER) * 7 + 3) % 40 "
                    "FROM scheduled_installs WHERE subject LIKE 'Job %')");
}

// Run on the report as the settings form runs it: the year read from the
// service, the grid filled and shown.
void BM_InstallerReportYear(benchmark::State& state) {
    TInstallerReportFrame frame;
    frame.SetResources(Bays());
    frame.resize(1000, 700);
    for (auto _ : state) {
        const TWindowThreadBlocks blocks = MeasureWindowThread(
            [&] { frame.ShowReport(false, false, kYearStart, kYearStart + 365); }, [&] { return !frame.Running(); });
        ReportWindowThread(state, blocks);
    }
    state.counters["appointments/s"] =
        benchmark::Counter(kYearAppointments, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

BENCHMARK(BM_FillInstallerGrid)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FillInstallerChart)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_InstallerReportYear)->Arg(kYearAppointments)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
} // namespace torvane::bench

int main(int argc, char** argv) {
    using namespace torvane;
    return bench::RunApplicationBenchmarks(argc, argv,
                                           {.FolderPrefix = "torvane-bench-installer-report-", .Seed = bench::SeedYear},
                                           [](TApplicationData&) {
                                               // Signed in before the first run, as the program is when the
                                               // report is asked for.
                                               BeginSchedulingCall(AppSessionManager());
                                           });
}
