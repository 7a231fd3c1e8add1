// The installer report's grid (records grouped by technician, sorted,
// groups expanded) and chart (hours per technician and bay) filled from
// 1,000, 3,000 and 10,000 appointments of two technicians each, out of forty
// technicians on four bays; and both over a year of a busy shop (7,200
// appointments), as the window's thread fills them once the service has
// answered; time, appointments per second, fitted complexity.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/SysUtils.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "reports/fInstallerReport.h"
#include "support/BenchSupport.h"

namespace torvane::bench {
namespace {

constexpr int kTechnicians = 40;
constexpr int kBays = 4;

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
    TInstallerReportFrame frame;
    frame.SetResources(Bays());
    frame.resize(1000, 700);
    for (auto _ : state)
        frame.FillGrid(*installs);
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

void BM_InstallerReportYear(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto installs = Appointments(count, 365);
    TInstallerReportFrame frame;
    frame.SetResources(Bays());
    frame.resize(1000, 700);
    for (auto _ : state) {
        frame.FillGrid(*installs);
        frame.FillChart(*installs);
    }
    state.counters["appointments/s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

BENCHMARK(BM_FillInstallerGrid)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FillInstallerChart)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_InstallerReportYear)->Arg(7200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench
