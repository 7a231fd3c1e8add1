// The transactions page filled from 100, 1,000, 5,000 and 50,000 rows of a
// transaction query (kept by the client-side filters, grouped by customer,
// groups expanded and columns fitted), sorted by its date column the other
// way round at 5,000 and 50,000 rows, and 5,000 rows exported to each format
// of the grid export; time, rows per second, fitted complexity.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

#include "app/kit/GridExport.h"
#include "app/kit/GridView.h"
#include "platform/SysUtils.h"
#include "sales/ListPageParts.h"
#include "sales/TransactionModel.h"
#include "sales/core/uQBTransactions.h"
#include "sales/fTransactions.h"
#include "support/BenchSupport.h"

namespace torvane::bench {
namespace {

const char* const kTypes[] = {"Estimate", "SalesOrder", "Invoice"};

// A query answer of Count rows over a hundred customers and ninety days.
std::string QueryAnswer(int count) {
    std::string rets;
    for (int at = 0; at < count; ++at)
        rets += Format("<TransactionRet><TxnID>%X-1290000</TxnID><TxnType>%s</TxnType><TxnDate>2027-%02d-%02d"
                       "</TxnDate><EntityRef><ListID>C%d</ListID><FullName>Customer %03d, Shop</FullName>"
                       "</EntityRef><RefNumber>%d</RefNumber><Amount>%d.%02d</Amount></TransactionRet>",
                       0x10000 + at, kTypes[at % 3], 1 + at % 3, 1 + at % 28, at % 100, at % 100, 1000 + at,
                       50 + at % 900, at % 100);
    return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><TransactionQueryRs statusCode=\"0\">" + rets +
           "</TransactionQueryRs></QBXMLMsgsRs></QBXML>";
}

void Fill(TTransactionsPage& page, const TQBTransactionList& list) {
    TGridView* grid = page.InvoiceView();
    page.ShowQueriedRows(list, {});
    grid->expandAll();
    FitListRows(grid);
    grid->FocusFirstDataRow();
}

void BM_FillTransactionsPage(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TQBTransactionList list;
    list.ReadResponse(QueryAnswer(count));
    TTransactionsPage page;
    page.resize(1000, 700);
    for (auto _ : state)
        Fill(page, list);
    state.SetComplexityN(count);
    state.counters["rows/s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

// One click on the date column's header: the grid sorts the other way.
void BM_SortTransactionsPage(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TQBTransactionList list;
    list.ReadResponse(QueryAnswer(count));
    TTransactionsPage page;
    page.resize(1000, 700);
    Fill(page, list);
    TGridView* grid = page.InvoiceView();
    Qt::SortOrder order = Qt::DescendingOrder;
    for (auto _ : state) {
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        grid->sortByColumn(TTransactionModel::TransactionDateColumn, order);
    }
    state.SetComplexityN(count);
    state.counters["rows/s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

void BM_ExportTransactions(benchmark::State& state) {
    constexpr int kRows = 5000;
    static const char* const kExtensions[] = {"xlsx", "html", "xml", "csv"};
    TQBTransactionList list;
    list.ReadResponse(QueryAnswer(kRows));
    TTransactionsPage page;
    Fill(page, list);
    QTemporaryDir dir;
    const TGridExportTarget target =
        GridExportTargetOf(dir.path().toStdString() + "/export." + kExtensions[state.range(0)]);
    TGridExportOptions options;
    options.MoneyColumns = {TTransactionModel::TotalColumn};
    for (auto _ : state)
        ExportGrid(*page.InvoiceView(), target, options);
    state.SetLabel(kExtensions[state.range(0)]);
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

BENCHMARK(BM_FillTransactionsPage)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);
BENCHMARK(BM_SortTransactionsPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTransactions)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench
