// A shop's year read into the transactions and payments pages as the program
// reads it: a company file of a year (ShopYearCompanyFile.h) answered by the
// in-process stand-in package, the answer read into rows and prepared on a
// worker, the rows shown on the window's thread. The time is the wall time
// from the search to the filled page (what the user waits for the whole
// year); the window thread's longest block and its blocks together are
// counters. The last month found after the year, timed by its longest block.
// And the read alone (the package's answer into the list's rows), in wall
// time.
#include <QDate>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "books/BooksLocal.h"
#include "sales/ListPageFill.h"
#include "sales/ListSearchFrame.h"
#include "sales/PaymentModel.h"
#include "sales/TransactionModel.h"
#include "sales/core/ListCriteria.h"
#include "sales/core/PaymentListing.h"
#include "sales/core/TransactionListing.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/fPayments.h"
#include "sales/fTransactions.h"
#include "support/BenchSupport.h"
#include "support/ShopYearCompanyFile.h"
#include "support/WindowThreadBlocks.h"
#include "tests/support/TestHome.h"

namespace torvane::bench {
namespace {

struct TYearCompany {
    test::TempFolder Folder;
    std::string File;
    std::shared_ptr<books::TBooksLocalPackage> Local;
    TShopYearCounts Counts;
};

// The year's company file, made once a run, and the package that answers it.
TYearCompany& YearCompany() {
    static std::unique_ptr<TYearCompany> company;
    if (!company) {
        company = std::make_unique<TYearCompany>();
        company->File = company->Folder.Path() + "Shop Year.qbw";
        CreateShopYearCompanyFile(company->File, QDate::currentDate().addDays(-364), company->Counts);
        company->Local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
    }
    RegisterQBLocalPackage(company->Local);
    return *company;
}

// A connection to the year's file, its versions probed (and the file opened)
// as the session's are before a worker takes a copy.
TQBConnection YearConnection() {
    TQBConnection connection;
    connection.SetConnectionString("ApplicationName=\"Bench\" CompanyFile=\"" + YearCompany().File + "\"");
    connection.SupportsQBXML60();
    return connection;
}

void BM_ReadPaymentsYear(benchmark::State& state) {
    const TQBConnection connection = YearConnection();
    std::size_t rows = 0;
    for (auto _ : state)
        rows = ReadPaymentRows(connection, {}).Rows.size();
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
    RegisterQBLocalPackage(nullptr);
}

void BM_ReadTransactionsYear(benchmark::State& state) {
    const TTransactionReadSource source{YearConnection(), {}};
    std::size_t rows = 0;
    for (auto _ : state)
        rows = ReadTransactionRows(source, 0, {}).Rows.size();
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
    RegisterQBLocalPackage(nullptr);
}

// Fills the shown page by read() until its fill is done: the wall time as
// the iteration's time.
template <class Page, class Read> void TimeYearFills(benchmark::State& state, Read read) {
    const TQBConnection connection = YearConnection();
    Page page;
    page.resize(1000, 700);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const TWindowThreadBlocks blocks =
            MeasureWindowThread([&] { read(page, connection); }, [&] { return !page.ListFill().Busy(); });
        state.SetIterationTime(blocks.WallMs / 1000.0);
        AddAveragedCounter(state, "longest_ms", blocks.LongestMs);
        AddAveragedCounter(state, "window_ms", blocks.TotalMs);
    }
    state.counters["rows"] = page.Model()->rowCount();
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
    RegisterQBLocalPackage(nullptr);
}

void BM_FillPaymentsYearFromPackage(benchmark::State& state) {
    TimeYearFills<TPaymentsPage>(
        state, [](TPaymentsPage& page, const TQBConnection& connection) { page.ReadFrom(connection, {}); });
}

void BM_FillTransactionsYearFromPackage(benchmark::State& state) {
    TimeYearFills<TTransactionsPage>(state, [](TTransactionsPage& page, const TQBConnection& connection) {
        page.ReadFrom({connection, {}}, 0, {});
    });
}

// The last month found after the year (a Find with the month's dates on a
// page that shows the year): the window thread's longest block as the
// iteration's time, the wall time and the blocks together as counters. The
// year's rows go as the month's come.
template <class Page, class Read> void TimeMonthAfterYear(benchmark::State& state, Read read) {
    const TQBConnection connection = YearConnection();
    Page page;
    page.resize(1000, 700);
    page.show();
    QCoreApplication::processEvents();
    TListCriteria year;
    TListCriteria month;
    month.FromDate = DateTimeOfDay(QDate::currentDate().addDays(-30));
    month.ToDate = DateTimeOfDay(QDate::currentDate());
    int yearRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MeasureWindowThread([&] { read(page, connection, year); }, [&] { return !page.ListFill().Busy(); });
        yearRows = page.Model()->rowCount();
        state.ResumeTiming();
        const TWindowThreadBlocks blocks =
            MeasureWindowThread([&] { read(page, connection, month); }, [&] { return !page.ListFill().Busy(); });
        state.SetIterationTime(blocks.LongestMs / 1000.0);
        AddAveragedCounter(state, "wall_ms", blocks.WallMs);
        AddAveragedCounter(state, "window_ms", blocks.TotalMs);
    }
    state.counters["year_rows"] = yearRows;
    state.counters["rows"] = page.Model()->rowCount();
    RegisterQBLocalPackage(nullptr);
}

void BM_FindTransactionsMonthAfterYear(benchmark::State& state) {
    TimeMonthAfterYear<TTransactionsPage>(
        state, [](TTransactionsPage& page, const TQBConnection& connection, const TListCriteria& criteria) {
            page.ReadFrom({connection, {}}, 0, criteria);
        });
}

void BM_FindPaymentsMonthAfterYear(benchmark::State& state) {
    TimeMonthAfterYear<TPaymentsPage>(state,
                                      [](TPaymentsPage& page, const TQBConnection& connection,
                                         const TListCriteria& criteria) { page.ReadFrom(connection, criteria); });
}

BENCHMARK(BM_ReadPaymentsYear)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTransactionsYear)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPaymentsYearFromPackage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTransactionsYearFromPackage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTransactionsMonthAfterYear)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPaymentsMonthAfterYear)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench
