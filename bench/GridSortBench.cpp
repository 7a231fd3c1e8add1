// A grid's sort and column filter over a data table of 10^3 to 10^5 rows,
// beside SQLite's ORDER BY and IN over the same rows in memory. The grid
// side is the proxy every grid sorts and filters through, over the model
// that shows a data table; the SQLite side steps through every sorted row.
// A sort's time is the longest block of the window's thread until the rows
// show sorted (a first sort of many rows ranks them on a worker): sorts by a
// column ranked before, and first sorts of a column.
// Columns: an integer and a name of mixed case, about two rows per name.
// Beside them a grid grouped by customer as the list pages show it (a
// hundred customers, a date sort key): filled (the model's reset, grouping,
// sorting, every group expanded, columns fitted, the first row focused) and
// sorted by its date column the other way round.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <sqlite3.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "app/kit/GridGroupModel.h"
#include "app/kit/GridTableModel.h"
#include "app/kit/GridView.h"
#include "platform/data/DAMemDataTable.h"
#include "platform/ui/DADataTableModel.h"
#include "support/BenchSupport.h"
#include "support/WindowThreadBlocks.h"

namespace torvane {
namespace {

constexpr int kChosenValues = 1000;

std::string NameOf(int number) {
    static const char* const kWords[] = {"amplifier", "Speaker",  "remote start", "Backup Camera", "subwoofer",
                                         "Harness",   "dash kit", "Antenna",      "relay",         "Module"};
    return std::string(kWords[number % 10]) + " " + std::to_string(number);
}

struct TRows {
    std::vector<int> Numbers; // the integer column
    std::vector<int> Names;   // what each row's name is made from
};

TRows MakeRows(int rows) {
    std::mt19937 random(48);
    TRows made;
    for (int r = 0; r < rows; ++r) {
        made.Numbers.push_back(static_cast<int>(random() % 1000000));
        made.Names.push_back(static_cast<int>(random() % (rows / 2 + 1)));
    }
    return made;
}

std::unique_ptr<TDAMemDataTable> MakeTable(const TRows& rows) {
    auto table = std::make_unique<TDAMemDataTable>("GridTable", "GridRows");
    TDAFieldDefs fields;
    fields.Add("Number", datInteger);
    fields.Add("Name", datString, 60);
    table->SetFieldDefs(std::move(fields));
    TDARowStore store(2);
    for (size_t r = 0; r < rows.Numbers.size(); ++r) {
        auto row = store.AppendRow();
        row[0] = std::int32_t{rows.Numbers[r]};
        row[1] = NameOf(rows.Names[r]);
    }
    table->SetRemoteFetchEnabled(false);
    table->SetFetchedRows(std::move(store));
    table->Open();
    return table;
}

void Report(benchmark::State& state) {
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(state.range(0));
}

// Sorts by a column over and over, unsorting between runs (not timed);
// first: the proxy forgets the column's ranks between runs too.
void SortGrid(benchmark::State& state, int column, bool ansi, bool first = false) {
    const auto table = MakeTable(MakeRows(static_cast<int>(state.range(0))));
    TDADataTableModel model(table.get());
    TGridProxyModel proxy;
    proxy.SetAnsiSort(ansi);
    proxy.setSourceModel(&model);
    for (auto _ : state) {
        bench::ReportWindowThread(state, bench::MeasureWindowThread([&] { proxy.sort(column, Qt::AscendingOrder); },
                                                                    [&] { return !proxy.SortPending(); }));
        benchmark::DoNotOptimize(proxy.index(0, 0).data());
        proxy.sort(-1);
        if (first) {
            proxy.setSourceModel(nullptr);
            proxy.setSourceModel(&model);
        }
    }
    Report(state);
}

void BM_GridSortText(benchmark::State& state) { SortGrid(state, 1, false); }
void BM_GridSortInteger(benchmark::State& state) { SortGrid(state, 0, false); }
void BM_GridSortAnsiText(benchmark::State& state) { SortGrid(state, 1, true); }
void BM_GridFirstSortText(benchmark::State& state) { SortGrid(state, 1, false, true); }
void BM_GridFirstSortAnsiText(benchmark::State& state) { SortGrid(state, 1, true, true); }

QStringList ChosenNames(int rows) {
    QStringList chosen;
    for (int v = 0; v < kChosenValues; ++v)
        chosen << QString::fromStdString(NameOf(v * (rows / 2 + 1) / kChosenValues));
    return chosen;
}

void BM_GridFilterChosenValues(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const auto table = MakeTable(MakeRows(rows));
    TDADataTableModel model(table.get());
    TGridProxyModel proxy;
    proxy.setSourceModel(&model);
    const QStringList chosen = ChosenNames(rows);
    for (auto _ : state) {
        proxy.SetColumnFilter(1, chosen);
        benchmark::DoNotOptimize(proxy.rowCount());
        state.PauseTiming();
        proxy.ClearFilters();
        benchmark::DoNotOptimize(proxy.rowCount());
        state.ResumeTiming();
    }
    Report(state);
}

// The same rows in an in-memory SQLite table.
struct TSqliteRows {
    sqlite3* Db = nullptr;
    explicit TSqliteRows(const TRows& rows) {
        sqlite3_open(":memory:", &Db);
        sqlite3_exec(Db, "CREATE TABLE t(number INTEGER, name TEXT)", nullptr, nullptr, nullptr);
        sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(Db, "INSERT INTO t VALUES (?, ?)", -1, &insert, nullptr);
        for (size_t r = 0; r < rows.Numbers.size(); ++r) {
            const std::string name = NameOf(rows.Names[r]);
            sqlite3_bind_int(insert, 1, rows.Numbers[r]);
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~TSqliteRows() { sqlite3_close(Db); }
    // Steps through every row of the query; answers the rows seen.
    int Run(const char* sql) const {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(Db, sql, -1, &query, nullptr);
        int seen = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(query, 0));
            ++seen;
        }
        sqlite3_finalize(query);
        return seen;
    }
};

void RunSqlite(benchmark::State& state, const char* sql) {
    const TSqliteRows rows(MakeRows(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(rows.Run(sql));
    Report(state);
}

void BM_SqliteOrderByText(benchmark::State& state) { RunSqlite(state, "SELECT rowid FROM t ORDER BY name"); }
void BM_SqliteOrderByInteger(benchmark::State& state) { RunSqlite(state, "SELECT rowid FROM t ORDER BY number"); }
void BM_SqliteOrderByTextNoCase(benchmark::State& state) {
    RunSqlite(state, "SELECT rowid FROM t ORDER BY name COLLATE NOCASE, name");
}

void BM_SqliteInChosenValues(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const TSqliteRows table(MakeRows(rows));
    std::string sql = "SELECT rowid FROM t WHERE name IN (";
    for (int v = 0; v < kChosenValues; ++v)
        sql += (v ? ",'" : "'") + NameOf(v * (rows / 2 + 1) / kChosenValues) + "'";
    sql += ")";
    for (auto _ : state)
        benchmark::DoNotOptimize(table.Run(sql.c_str()));
    Report(state);
}

// A list page's rows: customer, date, reference number, amount.
struct TListRow {
    QString Customer;
    QDate Date;
    int Ref = 0;
    double Amount = 0;
};

class TListRowModel : public TRowListModel<TListRow> {
public:
    TListRowModel() : TRowListModel({"Customer", "Date", "Ref", "Amount"}, nullptr) {}
    QVariant data(const QModelIndex& index, int role) const override {
        if (!HasRow(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const TListRow& row = RowAt(index);
        switch (index.column()) {
        case 0:
            return row.Customer;
        case 1:
            return row.Date;
        case 2:
            return row.Ref;
        default:
            return row.Amount;
        }
    }
};

std::vector<TListRow> ListRows(int count) {
    std::vector<TListRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int at = 0; at < count; ++at)
        rows.push_back({QStringLiteral("Customer %1, Shop").arg(at % 100, 3, 10, QLatin1Char('0')),
                        QDate(2027, 1 + at % 3, 1 + at % 28), 1000 + at, 50.0 + at % 900});
    return rows;
}

// The grid of a list page: grouped by customer, newest first, groups
// expanded, the shown columns fitted.
struct TGroupedGrid {
    TListRowModel Rows;
    TGridGroupModel Groups;
    TGridView Grid;
    TGroupedGrid() {
        Groups.SetSourceModel(&Rows);
        Groups.SetGroupColumn(0);
        Grid.SetSourceModel(&Groups);
        Grid.Proxy()->SetGroupCompareFunction([this](const QModelIndex& left, const QModelIndex& right) {
            return CompareGridValues(Groups.GroupValue(left), Groups.GroupValue(right));
        });
        Grid.SetAnsiSort(true);
        Grid.setColumnHidden(0, true);
        Grid.SetSortKeys({{1, Qt::DescendingOrder}});
        Grid.resize(1000, 700);
    }
    // The milliseconds of each step: reset and group, expand (the proxy
    // sorts each group as the view first lays it out), fit and focus.
    std::array<double, 3> Fill(std::vector<TListRow> rows) {
        QElapsedTimer timer;
        timer.start();
        std::array<double, 3> steps{};
        const auto step = [&](std::size_t at) { steps[at] = static_cast<double>(timer.nsecsElapsed()) / 1e6; };
        Rows.SetRows(std::move(rows));
        step(0);
        Grid.expandAll();
        step(1);
        for (int column = 1; column < Grid.header()->count(); ++column)
            Grid.resizeColumnToContents(column);
        Grid.FocusFirstDataRow();
        step(2);
        return {steps[0], steps[1] - steps[0], steps[2] - steps[1]};
    }
};

void BM_GridGroupedFill(benchmark::State& state) {
    const std::vector<TListRow> rows = ListRows(static_cast<int>(state.range(0)));
    TGroupedGrid grid;
    std::array<double, 3> sums{};
    for (auto _ : state) {
        const std::array<double, 3> steps = grid.Fill(rows);
        for (std::size_t at = 0; at < steps.size(); ++at)
            sums[at] += steps[at];
    }
    const char* const names[] = {"reset_ms", "expand_ms", "fit_ms"};
    for (std::size_t at = 0; at < sums.size(); ++at)
        state.counters[names[at]] = benchmark::Counter(sums[at], benchmark::Counter::kAvgIterations);
    Report(state);
}

void BM_GridGroupedSort(benchmark::State& state) {
    TGroupedGrid grid;
    grid.Fill(ListRows(static_cast<int>(state.range(0))));
    Qt::SortOrder order = Qt::DescendingOrder;
    for (auto _ : state) {
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        grid.Grid.sortByColumn(1, order);
    }
    Report(state);
}

#define TORVANE_GRID_BENCH(name)                                                                                       \
    BENCHMARK(name)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity()

TORVANE_GRID_BENCH(BM_GridSortText)->UseManualTime();
TORVANE_GRID_BENCH(BM_GridSortInteger)->UseManualTime();
TORVANE_GRID_BENCH(BM_GridSortAnsiText)->UseManualTime();
TORVANE_GRID_BENCH(BM_GridFirstSortText)->UseManualTime();
TORVANE_GRID_BENCH(BM_GridFirstSortAnsiText)->UseManualTime();
TORVANE_GRID_BENCH(BM_GridFilterChosenValues);
BENCHMARK(BM_GridGroupedFill)->Arg(5000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridGroupedSort)->Arg(5000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
TORVANE_GRID_BENCH(BM_SqliteOrderByText);
TORVANE_GRID_BENCH(BM_SqliteOrderByInteger);
TORVANE_GRID_BENCH(BM_SqliteOrderByTextNoCase);
TORVANE_GRID_BENCH(BM_SqliteInChosenValues);

} // namespace
} // namespace torvane

int main(int argc, char** argv) {
    torvane::bench::UseOffscreenPlatform();
    torvane::bench::TTimedApplication application(argc, argv);
    torvane::bench::RunBenchmarks(argc, argv);
    return 0;
}
