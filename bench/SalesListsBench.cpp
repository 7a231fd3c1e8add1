// The transactions and payments pages filled from 100 to 50,000 rows of the
// package's query, the way a search fills them: the query answered by a
// local stand-in package in this process, read, parsed, converted and kept
// by the client-side filters on a worker, the rows then shown grouped (by
// customer, by payment method), groups expanded and columns fitted on the
// window's thread; its time is the window thread's longest block from the
// search's start to the last row shown. Then each page sorted by its date
// column the other way round at 5,000 and 50,000 rows (and a year's
// transactions by date, and by Total as the first click after a search; a
// year's payments by date and by Total, each the first click after one),
// timed as the user waits: the click's blocks together until the sorted
// rows are painted. And 5,000 transactions exported to each format of the grid export; time,
// rows per second, fitted complexity. And the worker's share of a year's fill
// after the read (grouping, footer, ranks), in wall time.
#include <QHeaderView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <type_traits>
#include <utility>

#include "app/kit/GridExport.h"
#include "app/kit/GridView.h"
#include "platform/SysUtils.h"
#include "sales/ListPageFill.h"
#include "sales/ListPageParts.h"
#include "sales/PaymentModel.h"
#include "sales/TransactionModel.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBTransactions.h"
#include "sales/fPayments.h"
#include "sales/fTransactions.h"
#include "support/BenchSupport.h"
#include "support/PreparedPackage.h"
#include "support/ShopYear.h"
#include "support/WindowThreadBlocks.h"

namespace torvane::bench {
namespace {

const char* const kTypes[] = {"Estimate", "SalesOrder", "Invoice"};

// A transaction query's answer of count rows over a hundred customers and
// ninety days.
std::string TransactionAnswer(int count) {
    std::string rets;
    for (int at = 0; at < count; ++at)
        rets += Format("<TransactionRet><TxnID>%X-1290000</TxnID><TxnType>%s</TxnType><TxnDate>2027-%02d-%02d"
                       "</TxnDate><EntityRef><ListID>C%d</ListID><FullName>Customer %03d, Shop</FullName>"
                       "</EntityRef><RefNumber>%d</RefNumber><Amount>%d.%02d</Amount></TransactionRet>",
                       0x10000 + at, kTypes[at % 3], 1 + at % 3, 1 + at % 28, at % 100, at % 100, 1000 + at,
                       50 + at % 900, at % 100);
    return QueryAnswer("TransactionQuery", rets);
}

struct TMethod {
    const char* Name;
    bool Card;
};
const TMethod kMethods[] = {{"Cash", false},      {"Check", false},           {"Visa", true},
                            {"MasterCard", true}, {"American Express", true}, {"Discover", true}};

// A received-payment query's answer of count payments over a hundred
// customers, ninety days and six methods, the cards' with their card and
// each applied to one invoice.
std::string PaymentAnswer(int count) {
    std::string rets;
    for (int at = 0; at < count; ++at) {
        const TMethod& method = kMethods[at % 6];
        const std::string card =
            method.Card ? Format("<CreditCardTxnInfo><CreditCardTxnInputInfo><CreditCardNumber>41111111111%05d"
                                 "</CreditCardNumber><ExpirationMonth>%d</ExpirationMonth><ExpirationYear>2031"
                                 "</ExpirationYear><NameOnCard>Holder %03d</NameOnCard></CreditCardTxnInputInfo>"
                                 "</CreditCardTxnInfo>",
                                 at % 100000, 1 + at % 12, at % 100)
                        : std::string();
        rets += Format("<ReceivePaymentRet><TxnID>%X-1290000</TxnID><TxnDate>2027-%02d-%02d</TxnDate>"
                       "<CustomerRef><ListID>C%d</ListID><FullName>Customer %03d, Shop</FullName></CustomerRef>"
                       "<RefNumber>R%d</RefNumber><TotalAmount>%d.%02d</TotalAmount><PaymentMethodRef><ListID>M%d"
                       "</ListID><FullName>%s</FullName></PaymentMethodRef><Memo>Payment %d</Memo>%s"
                       "<AppliedToTxnRet><TxnID>%X-1280000</TxnID><TxnDate>2027-%02d-%02d</TxnDate><RefNumber>%d"
                       "</RefNumber><BalanceRemaining>0.00</BalanceRemaining><Amount>%d.%02d</Amount>"
                       "</AppliedToTxnRet></ReceivePaymentRet>",
                       0x10000 + at, 1 + at % 3, 1 + at % 28, at % 100, at % 100, 5000 + at, 50 + at % 900, at % 100,
                       at % 6, method.Name, at, card.c_str(), 0x10000 + at, 1 + at % 3, 1 + at % 28, 1000 + at,
                       50 + at % 900, at % 100);
    }
    return QueryAnswer("ReceivePaymentQuery", rets);
}

// A year's transaction query: count documents of a year's customers (every
// customer a group of its own rows), the amounts and references of each.
std::string TransactionYearAnswer(int count) {
    std::string rets;
    rets.reserve(static_cast<std::size_t>(count) * 340);
    int at = 0;
    for (const TYearTransaction& row : YearTransactions(count)) {
        rets += Format("<TransactionRet><TxnID>%X-1290000</TxnID><TxnType>%s</TxnType><TxnDate>%s</TxnDate>"
                       "<EntityRef><ListID>C%d</ListID><FullName>%s</FullName></EntityRef><RefNumber>%d</RefNumber>"
                       "<Amount>%d.%02d</Amount></TransactionRet>",
                       0x10000 + at, row.Type, row.Date.c_str(), row.Customer, YearCustomerName(row.Customer).c_str(),
                       row.RefNumber, row.Cents / 100, row.Cents % 100);
        ++at;
    }
    return QueryAnswer("TransactionQuery", rets);
}

// A year's received payments: count payments of a year's customers by six
// methods, the cards' with their card, each applied to one invoice.
std::string PaymentYearAnswer(int count) {
    std::string rets;
    rets.reserve(static_cast<std::size_t>(count) * 900);
    int at = 0;
    for (const TYearPayment& payment : YearPayments(count)) {
        const std::string name = YearCustomerName(payment.Customer);
        const std::string card =
            payment.Method->Card ? Format("<CreditCardTxnInfo><CreditCardTxnInputInfo><CreditCardNumber>%s"
                                          "</CreditCardNumber><ExpirationMonth>%d</ExpirationMonth><ExpirationYear>2031"
                                          "</ExpirationYear><NameOnCard>%s</NameOnCard></CreditCardTxnInputInfo>"
                                          "</CreditCardTxnInfo>",
                                          payment.CardNumber.c_str(), payment.CardExpirationMonth, name.c_str())
                                 : std::string();
        rets += Format("<ReceivePaymentRet><TxnID>%X-1290000</TxnID><TxnDate>%s</TxnDate>"
                       "<CustomerRef><ListID>C%d</ListID><FullName>%s</FullName></CustomerRef>"
                       "<RefNumber>R%d</RefNumber><TotalAmount>%d.%02d</TotalAmount><PaymentMethodRef><ListID>M%d"
                       "</ListID><FullName>%s</FullName></PaymentMethodRef><Memo>Payment %d</Memo>%s"
                       "<AppliedToTxnRet><TxnID>%X-1280000</TxnID><TxnDate>%s</TxnDate><RefNumber>%d"
                       "</RefNumber><BalanceRemaining>0.00</BalanceRemaining><Amount>%d.%02d</Amount>"
                       "</AppliedToTxnRet></ReceivePaymentRet>",
                       0x10000 + at, payment.Date.c_str(), payment.Customer, name.c_str(), payment.RefNumber,
                       payment.Cents / 100, payment.Cents % 100, static_cast<int>(payment.Method - kYearPaymentMethods),
                       payment.Method->Name, at, card.c_str(), 0x10000 + at, payment.Date.c_str(), 1000 + at,
                       payment.Cents / 100, payment.Cents % 100);
        ++at;
    }
    return QueryAnswer("ReceivePaymentQuery", rets);
}

void ReportRows(benchmark::State& state) {
    state.SetComplexityN(state.range(0));
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

// Fills the shown page from the prepared package by read(), each time until
// its fill is done, as the window's thread sees it. The connection is made
// once, as the session holds one.
template <class Page, class Read>
void TimeFills(benchmark::State& state, const char* queryName, std::string answer, Read read) {
    RegisterQBLocalPackage(std::make_shared<TPreparedPackage>(queryName, std::move(answer)));
    const TQBConnection connection = PreparedConnection();
    Page page;
    page.resize(1000, 700);
    page.show();
    // The page's first paint is no part of a fill.
    QCoreApplication::processEvents();
    for (auto _ : state)
        ReportWindowThread(
            state, MeasureWindowThread([&] { read(page, connection); }, [&] { return !page.ListFill().Busy(); }));
    if (page.Model()->rowCount() != state.range(0))
        state.SkipWithError("the page does not show every row");
    RegisterQBLocalPackage(nullptr);
    ReportRows(state);
}

// Clicks on a column's header of the filled page, timed as the user waits
// for them: a click's blocks of the window's thread together (the sort, the
// layout, the paint) until the sorted rows are painted, the longest block a
// counter. Each run clicks the other way round, or, as a user's first click
// on that column after a search, fills the page again and clicks once.
enum class TClicks { BackAndForth, FirstAfterAFill };

template <class Page, class Read>
void TimeSorts(benchmark::State& state, const char* queryName, std::string answer, Read read,
               TGridView* (Page::*gridOf)() const, int column, TClicks clicks = TClicks::BackAndForth) {
    RegisterQBLocalPackage(std::make_shared<TPreparedPackage>(queryName, std::move(answer)));
    const TQBConnection connection = PreparedConnection();
    Page page;
    page.resize(1000, 700);
    page.show();
    TGridView* grid = (page.*gridOf)();
    const auto fill = [&] {
        read(page, connection);
        MeasureWindowThread([] {}, [&] { return !page.ListFill().Busy(); });
        // The fill's last paint is no part of a click.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    };
    fill();
    // The first click goes the other way round from the page's own order
    // (a click that changes nothing would never paint).
    const QHeaderView* header = grid->header();
    Qt::SortOrder order = header->sortIndicatorSection() == column ? header->sortIndicatorOrder() : Qt::DescendingOrder;
    for (auto _ : state) {
        if (clicks == TClicks::FirstAfterAFill) {
            // A search's rows come in the page's own order, by its keys;
            // a click on the column they are sorted by sorts it the other
            // way round, on another column up.
            const std::vector<TGridSortKey> keys = grid->SortKeys();
            grid->SetSortKeys(keys);
            fill();
            order = header->sortIndicatorSection() == column && header->sortIndicatorOrder() == Qt::AscendingOrder
                        ? Qt::DescendingOrder
                        : Qt::AscendingOrder;
        } else {
            order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
        // Done once the sort no longer waits for its ranks and the rows it
        // ordered are painted.
        ReportUntilShown(state, MeasureUntilShown([&] { grid->sortByColumn(column, order); },
                                                  [grid] { return !grid->Proxy()->SortPending(); },
                                                  [grid] { return grid->viewport(); }));
    }
    if (page.Model()->rowCount() != state.range(0))
        state.SkipWithError("the page does not show every row");
    RegisterQBLocalPackage(nullptr);
    ReportRows(state);
}

// The worker's share of a fill after the read, as it prepares the read rows
// for the window's thread: the rows grouped, the footer summed and the rows
// ranked by the grid's sort keys and by each column shown; its wall time
// (the rows come later by that much).
template <class Page, class Model, class Read>
void TimePrepares(benchmark::State& state, const char* queryName, std::string answer, Read read,
                  TGridView* (Page::*gridOf)() const, int groupColumn) {
    RegisterQBLocalPackage(std::make_shared<TPreparedPackage>(queryName, std::move(answer)));
    const TQBConnection connection = PreparedConnection();
    Page page;
    read(page, connection);
    MeasureWindowThread([] {}, [&] { return !page.ListFill().Busy(); });
    using Row = typename std::decay_t<decltype(std::declval<Model&>().Rows())>::value_type;
    TListRead<Row> rows;
    rows.Rows = page.Model()->Rows();
    const TGridView* grid = (page.*gridOf)();
    for (auto _ : state) {
        TListRead<Row> copy = rows;
        const auto start = std::chrono::steady_clock::now();
        auto prepared = PrepareListRead<Model>(std::move(copy), groupColumn, grid->FooterSummaries(), grid->SortKeys(),
                                               grid->Proxy()->SortRules(), ShownColumns(*grid->header()));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(prepared.Rows.data());
    }
    state.counters["columns"] = static_cast<double>(ShownColumns(*grid->header()).size());
    RegisterQBLocalPackage(nullptr);
    ReportRows(state);
}

void ReadTransactions(TTransactionsPage& page, const TQBConnection& connection) {
    page.ReadFrom({connection, {}}, 0, {});
}

void ReadPayments(TPaymentsPage& page, const TQBConnection& connection) { page.ReadFrom(connection, {}); }

void BM_FillTransactionsPage(benchmark::State& state) {
    TimeFills<TTransactionsPage>(state, "TransactionQuery", TransactionAnswer(static_cast<int>(state.range(0))),
                                 ReadTransactions);
}

void BM_SortTransactionsPage(benchmark::State& state) {
    TimeSorts<TTransactionsPage>(state, "TransactionQuery", TransactionAnswer(static_cast<int>(state.range(0))),
                                 ReadTransactions, &TTransactionsPage::InvoiceView,
                                 TTransactionModel::TransactionDateColumn);
}

void BM_FillPaymentsPage(benchmark::State& state) {
    TimeFills<TPaymentsPage>(state, "ReceivePaymentQuery", PaymentAnswer(static_cast<int>(state.range(0))),
                             ReadPayments);
}

void BM_SortPaymentsPage(benchmark::State& state) {
    TimeSorts<TPaymentsPage>(state, "ReceivePaymentQuery", PaymentAnswer(static_cast<int>(state.range(0))),
                             ReadPayments, &TPaymentsPage::PaymentView, TPaymentModel::TransactionDateColumn);
}

// A shop's year on each page: the fill, and a click on the date column's
// header of the filled page.
void BM_FillTransactionsYear(benchmark::State& state) {
    TimeFills<TTransactionsPage>(state, "TransactionQuery", TransactionYearAnswer(static_cast<int>(state.range(0))),
                                 ReadTransactions);
    state.counters["groups"] = kYearCustomers;
}

// A click on the date column's header (the column the rows are sorted by),
// or the first click on Total after a search.
void BM_SortTransactionsYear(benchmark::State& state) {
    const bool total = state.range(1) == 1;
    TimeSorts<TTransactionsPage>(state, "TransactionQuery", TransactionYearAnswer(static_cast<int>(state.range(0))),
                                 ReadTransactions, &TTransactionsPage::InvoiceView,
                                 total ? TTransactionModel::TotalColumn : TTransactionModel::TransactionDateColumn,
                                 total ? TClicks::FirstAfterAFill : TClicks::BackAndForth);
    state.SetLabel(total ? "Total, first click" : "date");
}

// The one layout of every row at the end of a year's fill, alone: the
// filled page's grid laid out again.
void BM_LayOutTransactionsYear(benchmark::State& state) {
    RegisterQBLocalPackage(std::make_shared<TPreparedPackage>("TransactionQuery",
                                                              TransactionYearAnswer(static_cast<int>(state.range(0)))));
    const TQBConnection connection = PreparedConnection();
    TTransactionsPage page;
    page.resize(1000, 700);
    page.show();
    ReadTransactions(page, connection);
    MeasureWindowThread([] {}, [&] { return !page.ListFill().Busy(); });
    TGridView* grid = page.InvoiceView();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        grid->doItemsLayout();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    RegisterQBLocalPackage(nullptr);
    ReportRows(state);
}

void BM_PrepareTransactionsYear(benchmark::State& state) {
    TimePrepares<TTransactionsPage, TTransactionModel>(
        state, "TransactionQuery", TransactionYearAnswer(static_cast<int>(state.range(0))), ReadTransactions,
        &TTransactionsPage::InvoiceView, TTransactionModel::CustomerColumn);
}

void BM_PreparePaymentsYear(benchmark::State& state) {
    TimePrepares<TPaymentsPage, TPaymentModel>(state, "ReceivePaymentQuery",
                                               PaymentYearAnswer(static_cast<int>(state.range(0))), ReadPayments,
                                               &TPaymentsPage::PaymentView, TPaymentModel::MethodColumn);
}

// The first click on the date column's header after a Find (the rows the
// other way round: the first row, focused, goes to the other end of the
// year) or on Total, each after the year is filled again.
void BM_SortPaymentsYear(benchmark::State& state) {
    const bool total = state.range(1) == 1;
    TimeSorts<TPaymentsPage>(state, "ReceivePaymentQuery", PaymentYearAnswer(static_cast<int>(state.range(0))),
                             ReadPayments, &TPaymentsPage::PaymentView,
                             total ? TPaymentModel::AmountColumn : TPaymentModel::TransactionDateColumn,
                             TClicks::FirstAfterAFill);
    state.SetLabel(total ? "Total, first click" : "date, first click");
}

void BM_FillPaymentsYear(benchmark::State& state) {
    TimeFills<TPaymentsPage>(state, "ReceivePaymentQuery", PaymentYearAnswer(static_cast<int>(state.range(0))),
                             ReadPayments);
}

// The rows shown at once, expanded and fitted, as an export finds them.
void Fill(TTransactionsPage& page, const TQBTransactionList& list) {
    TGridView* grid = page.InvoiceView();
    page.ShowQueriedRows(list, {});
    grid->expandAll();
    FitListRows(grid);
    grid->FocusFirstDataRow();
}

void BM_ExportTransactions(benchmark::State& state) {
    constexpr int kRows = 5000;
    static const char* const kExtensions[] = {"xlsx", "html", "xml", "csv"};
    TQBTransactionList list;
    list.ReadResponse(TransactionAnswer(kRows));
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

// Each page's fill at four sizes and its sort at two, timed as the window's
// thread sees them.
void FillSizes(benchmark::internal::Benchmark* fill) {
    fill->Arg(100)->Arg(1000)->Arg(5000)->Arg(50000);
    fill->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity(benchmark::oAuto);
}

void SortSizes(benchmark::internal::Benchmark* sort) {
    sort->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FillTransactionsPage)->Apply(FillSizes);
BENCHMARK(BM_SortTransactionsPage)->Apply(SortSizes);
BENCHMARK(BM_FillPaymentsPage)->Apply(FillSizes);
BENCHMARK(BM_SortPaymentsPage)->Apply(SortSizes);
// A year's fill takes seconds of wall time: a few runs.
void YearSize(benchmark::internal::Benchmark* year, int rows, int runs) {
    year->Arg(rows)->Iterations(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FillTransactionsYear)->Apply([](benchmark::internal::Benchmark* b) { YearSize(b, kYearTransactions, 3); });
BENCHMARK(BM_SortTransactionsYear)
    ->Args({kYearTransactions, 0})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Each run fills the year again before its click.
BENCHMARK(BM_SortTransactionsYear)
    ->Args({kYearTransactions, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutTransactionsYear)->Apply([](benchmark::internal::Benchmark* b) {
    YearSize(b, kYearTransactions, 10);
});
BENCHMARK(BM_FillPaymentsYear)->Apply([](benchmark::internal::Benchmark* b) { YearSize(b, kYearPayments, 3); });
// Each run fills the year again before its click.
BENCHMARK(BM_SortPaymentsYear)
    ->Args({kYearPayments, 0})
    ->Args({kYearPayments, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareTransactionsYear)->Apply([](benchmark::internal::Benchmark* b) {
    YearSize(b, kYearTransactions, 10);
});
BENCHMARK(BM_PreparePaymentsYear)->Apply([](benchmark::internal::Benchmark* b) { YearSize(b, kYearPayments, 10); });
BENCHMARK(BM_ExportTransactions)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane::bench
