// The transactions page filled from 100, 1,000, 5,000 and 50,000 rows of a
// transaction query, the way a search fills it: the query answered by a
// local stand-in package in this process, read, parsed, converted and kept
// by the client-side filters on a worker, the rows then shown grouped by
// customer, groups expanded and columns fitted on the window's thread; its
// time is the window thread's longest block from the search's start to the
// last row shown. Then the page sorted by its date column the other way
// round at 5,000 and 50,000 rows, and 5,000 rows exported to each format of
// the grid export; time, rows per second, fitted complexity.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

#include "app/kit/GridExport.h"
#include "app/kit/GridView.h"
#include "platform/SysUtils.h"
#include "sales/ListPageFill.h"
#include "sales/ListPageParts.h"
#include "sales/TransactionModel.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBTransactions.h"
#include "sales/fTransactions.h"
#include "support/BenchSupport.h"
#include "support/WindowThreadBlocks.h"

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

// The package of a company file: the prepared answer to a transaction
// query, an empty company to anything else (the version probe).
class TPreparedPackage : public IQBLocalPackage {
public:
    explicit TPreparedPackage(std::string answer) : answer_(std::move(answer)) {}
    std::string ProcessRequest(const std::string&, const std::string&, const std::string& request) override {
        if (request.find("TransactionQueryRq") != std::string::npos)
            return answer_;
        return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><CompanyQueryRs statusCode=\"0\"><CompanyRet>"
               "<CompanyName>Bench Shop</CompanyName></CompanyRet></CompanyQueryRs></QBXMLMsgsRs></QBXML>";
    }

private:
    std::string answer_;
};

void Fill(TTransactionsPage& page, const TQBTransactionList& list) {
    TGridView* grid = page.InvoiceView();
    page.ShowQueriedRows(list, {});
    grid->expandAll();
    FitListRows(grid);
    grid->FocusFirstDataRow();
}

void BM_FillTransactionsPage(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RegisterQBLocalPackage(std::make_shared<TPreparedPackage>(QueryAnswer(count)));
    TTransactionReadSource source;
    source.Connection.SetConnectionString("ApplicationName=\"Bench\" CompanyFile=\"/bench/Shop.qbw\"");
    source.Connection.SupportsQBXML41();
    TTransactionsPage page;
    page.resize(1000, 700);
    page.show();
    for (auto _ : state)
        ReportWindowThread(
            state, MeasureWindowThread([&] { page.ReadFrom(source, 0, {}); }, [&] { return !page.ListFill().Busy(); }));
    if (page.Model()->rowCount() != count)
        state.SkipWithError("the page does not show every row");
    RegisterQBLocalPackage(nullptr);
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
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);
BENCHMARK(BM_SortTransactionsPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTransactions)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench
