// Fills the vehicle browse grid for one make of 200, 2,000 and 20,000
// vehicles: the rows walked from the vehicle tree (counted first, so their
// storage is reserved once) and handed to the grid's table model in one
// reset. The fitted complexity over the vehicle counts shows whether a fill
// stays linear in the make's vehicles.
#include <benchmark/benchmark.h>

#include "guide/VehicleBrowseModel.h"
#include "guide/core/uVehicleBrowse.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "support/BenchSupport.h"

namespace torvane {
namespace {

// A make of Count vehicles: 10 models, years and body types under them,
// five trims per body type, every tenth trim on the right.
std::unique_ptr<ThvMakeList> MakeOf(int count) {
    auto rows = std::make_unique<hvVehicleBrowse5Array>();
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<hvVehicleBrowse5>();
        row->VehicleID = i + 1;
        row->Make = "FORD";
        row->ModelId = 100 + i % 10;
        row->Model = "MODEL " + std::to_string(i % 10);
        row->Year = 1990 + (i / 10) % 35;
        row->BodyTypeId = 1 + (i / 350) % 4;
        row->BodyType = "BODY " + std::to_string((i / 350) % 4);
        row->Trim = "TRIM " + std::to_string(i / 1400);
        row->CreateDate = "5/1/" + std::to_string(1999 + i % 20);
        row->UpdateDate = "1/17/" + std::to_string(2001 + i % 20);
        row->RightHandDrive = i % 10 == 9;
        row->Publish = true;
        rows->Add(std::move(row));
    }
    auto makes = std::make_unique<ThvMakeList>();
    ThvMake* make = makes->Add();
    make->SetName("FORD");
    make->Models()->LoadFromBrowse(rows.get());
    return makes;
}

void BM_FillBrowseGrid(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<ThvMakeList> makes = MakeOf(count);
    const ThvMake& make = *makes->GetItem(0);
    TVehicleBrowseModel model;
    for (auto _ : state) {
        TVehicleBrowseRows rows = MakeBrowseRows(make);
        model.SetRows(std::move(rows.Rows));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = static_cast<double>(model.rowCount());
    state.SetComplexityN(count);
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_FillBrowseGrid)->Arg(200)->Arg(2000)->Arg(20000)->Complexity()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
BENCHMARK_MAIN();
