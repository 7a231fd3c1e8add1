// The data tables at 10^3 to 10^5 rows: saving a table to a file, loading it
// back, and walking every master row with its detail rows. The tables have
// the shape of the tabular structure: groups (master, one per ten cells) and
// cells (detail by GroupId) with integers, a text and two dates per row.
// The fitted complexity shows whether each stays linear in the rows. Reports
// rows per second and the peak resident size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/data/DAMemDataTable.h"
#include "support/BenchSupport.h"
#include "tests/support/TestHome.h"

namespace torvane {
namespace {

constexpr int kCellsPerGroup = 10;

void DefineGroups(TDAMemDataTable& table) {
    TDAFieldDefs fields;
    fields.Add("GroupId", datAutoInc);
    fields.Add("CategoryId", datInteger);
    fields.Add("Caption", datString, 50);
    fields.Add("Order", datInteger).DefaultValue = "0";
    fields.Add("CreateDate", datDateTime);
    fields.Add("UpdateDate", datDateTime);
    table.SetFieldDefs(std::move(fields));
}

void DefineCells(TDAMemDataTable& table, TDAMemDataTable& groups) {
    TDAFieldDefs fields;
    fields.Add("ColumnId", datInteger);
    fields.Add("RowId", datInteger);
    fields.Add("AttributeId", datInteger);
    fields.Add("StaticText", datString, 150);
    fields.Add("CreateDate", datDateTime);
    fields.Add("UpdateDate", datDateTime);
    fields.Add("GroupId", datInteger);
    table.SetFieldDefs(std::move(fields));
    table.Params().Add("GroupId");
    table.SetMasterTable(&groups);
    table.SetMasterFields("GroupId");
    table.SetDetailFields("GroupId");
    table.SetMasterMappingMode(mmParams);
}

struct TTables {
    TDAMemDataTable Groups{"HorizontalGroupTable", "HorizontalGroups"};
    TDAMemDataTable Cells{"HorizontalCellTable", "HorizontalCells"};
};

// Cells rows, a tenth as many groups; the cells of a group are spread over
// the table, as a server sends them.
std::unique_ptr<TTables> MakeTables(int cells) {
    auto tables = std::make_unique<TTables>();
    DefineGroups(tables->Groups);
    DefineCells(tables->Cells, tables->Groups);
    const int groups = cells / kCellsPerGroup;
    TDARowStore groupRows(6);
    for (int g = 0; g < groups; ++g) {
        auto row = groupRows.AppendRow();
        row[0] = std::int32_t{g + 1};
        row[1] = std::int32_t{g / 5};
        row[2] = std::string("Group ") + std::to_string(g + 1);
        row[3] = std::int32_t{g % 7};
        row[4] = 44000.25;
        row[5] = 45000.5;
    }
    TDARowStore cellRows(7);
    for (int c = 0; c < cells; ++c) {
        auto row = cellRows.AppendRow();
        row[0] = std::int32_t{c % kCellsPerGroup};
        row[1] = std::int32_t{c / groups};
        if (c % 3)
            row[2] = std::int32_t{1000 + c};
        else
            row[3] = std::string("Static text of cell ") + std::to_string(c);
        row[4] = 44000.25;
        row[5] = 45000.5;
        row[6] = std::int32_t{c % groups + 1};
    }
    tables->Groups.SetRemoteFetchEnabled(false);
    tables->Cells.SetRemoteFetchEnabled(false);
    tables->Groups.SetFetchedRows(std::move(groupRows));
    tables->Cells.SetFetchedRows(std::move(cellRows));
    tables->Groups.Open(); // opens the cells too
    return tables;
}

void Report(benchmark::State& state, double rows) {
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
    state.counters["rows_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(state.range(0));
}

class TBenchFolder {
public:
    TBenchFolder() : path_(test::MakeTempFolder("torvane-bench-")) {}
    ~TBenchFolder() { std::filesystem::remove_all(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void BM_SaveTable(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    auto tables = MakeTables(cells);
    TBenchFolder folder;
    const std::string file = folder.Path() + "HorizontalCells.dat";
    for (auto _ : state)
        tables->Cells.SaveToFile(file);
    state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024.0;
    Report(state, cells);
}
BENCHMARK(BM_SaveTable)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)->Complexity(benchmark::oN);

void BM_LoadTable(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    auto tables = MakeTables(cells);
    TBenchFolder folder;
    const std::string file = folder.Path() + "HorizontalCells.dat";
    tables->Cells.SaveToFile(file);
    for (auto _ : state) {
        tables->Cells.LoadFromFile(file);
        benchmark::DoNotOptimize(tables->Cells.RecordCount());
    }
    Report(state, cells);
}
BENCHMARK(BM_LoadTable)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)->Complexity(benchmark::oN);

// Every group, and under each every one of its cells, reading a field.
void BM_WalkMasterDetail(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    auto tables = MakeTables(cells);
    TDAMemDataTable& groups = tables->Groups;
    TDAMemDataTable& detail = tables->Cells;
    std::int64_t seen = 0;
    for (auto _ : state) {
        for (groups.First(); !groups.Eof(); groups.Next())
            for (detail.First(); !detail.Eof(); detail.Next())
                seen += detail.GetInteger(0);
        benchmark::DoNotOptimize(seen);
    }
    Report(state, cells + cells / kCellsPerGroup);
}
BENCHMARK(BM_WalkMasterDetail)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)->Complexity(benchmark::oN);

} // namespace
} // namespace torvane

BENCHMARK_MAIN();
