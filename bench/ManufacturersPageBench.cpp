// Lists 100 to 10,000 manufacturers on the manufacturers page offscreen, as
// a refresh does, with no search and with a search by name; a quarter of the
// makers have no address. The fitted complexity over the list sizes shows
// whether filling the grid stays linear in the list.
#include <QAbstractItemModel>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <string>

#include "app/kit/GridView.h"
#include "content/fManufacturers.h"
#include "guide/core/hvProductStructure.h"
#include "support/BenchSupport.h"

namespace torvane {
namespace {

void FillList(ThvManufacturerList& list, int count) {
    for (int i = 0; i < count; ++i) {
        ThvManufacturer* m = list.Add();
        m->ManufacturerID = i + 1;
        m->Manufacturer = (i % 3 ? "Harbor Sound " : "Ridge Audio ") + std::to_string(i);
        m->Address1 = i % 4 ? std::to_string(100 + i) + " Commerce Drive" : "";
        m->City = "Dayton";
        m->Region = "OH";
        m->PostalCode = "45402";
        m->Phone = "9375550112";
        m->Website = "http://www.example.com";
        m->Email = "info@example.com";
    }
    list.SetLoaded(1);
}

void ListManufacturers(benchmark::State& state, const char* search) {
    const int count = static_cast<int>(state.range(0));
    ThvManufacturerList list;
    FillList(list, count);
    TManufacturersPage page;
    page.resize(900, 600);
    page.SetManufacturers(&list);
    if (*search) {
        page.SearchEdit()->setText(search);
        page.DoSearch();
    }
    for (auto _ : state) {
        page.RefreshPage();
        benchmark::DoNotOptimize(page.ManufacturersGrid()->model()->rowCount());
    }
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
    state.counters["makers_per_s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(count);
}

void BM_ListManufacturers(benchmark::State& state) { ListManufacturers(state, ""); }
void BM_SearchManufacturers(benchmark::State& state) { ListManufacturers(state, "ridge audio"); }

BENCHMARK(BM_ListManufacturers)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SearchManufacturers)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace torvane
