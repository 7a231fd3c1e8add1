// The accounting layer's raw queries against the stand-in package in-process,
// from the request to the rows: a customer's 100, 1,000 and 5,000
// transactions (TQBTransactionList) and 200, 1,000 and 2,000 received
// payments of three applications each (TQBReceivedPaymentList). Google
// Benchmark fits the complexity over the sizes (both should be linear);
// counters give the rows per second and the peak memory. Then a shop of
// years: 20,000 customers with 100,000 invoices between them, and the
// invoices of one customer as the kit's object search asks for them (by full
// name, with their lines), a different customer each time.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "platform/SysUtils.h"
#include "sales/core/ibqObjSearch.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBReceivedPayments.h"
#include "sales/core/uQBTransactions.h"
#include "support/BenchSupport.h"
#include "support/ShopCompanyFile.h"
#include "tests/support/TestHome.h"

using namespace torvane;

namespace {

// The full name AddCustomer stores and both Populate calls ask for. The spellings must stay equal,
// or the lists would be asked for a customer the file does not hold.
constexpr const char* kCustomer = "Bench, Queries";

// The list_id written here is repeated as a literal customer_list_id in AddDocuments and
// AddPayments, so a change has to be made in all of them to keep the rows tied to this customer.
void AddCustomer(server::TServerDatabase& company) {
    company.ExecuteFixed("INSERT INTO customers (list_id, name, full_name, time_created, time_modified, edit_sequence) "
                         "VALUES ('BQ000001-1300000001', 'Bench, Queries', 'Bench, Queries', '2024-01-02T09:00:00', "
                         "'2024-01-02T09:00:00', '1704186000')");
}

// count documents of the three kinds, 100.00 each, for the bench customer.
void AddDocuments(server::TServerDatabase& company, int count) {
    // One statement writes every row: n counts i from 0 to count - 1, and i % 3 picks the kind, so
    // a count of 100 gives 34 estimates, 33 sales orders and 33 invoices. The dates wrap after 365
    // days, from 2024-01-01 to 2024-12-30. The first row of n comes unconditionally, so a count
    // below 1 would still insert one document.
    server::TSqlStatement documents = company.Prepare(
        "INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, subtotal_cents, "
        "time_created, time_modified, edit_sequence) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "SELECT printf('BQ%07X-140%07d', i, i), CASE i % 3 WHEN 0 THEN 'Estimate' WHEN 1 THEN 'SalesOrder' "
        "ELSE 'Invoice' END, 100000 + i, printf('Q%d', i), date('2024-01-01', "
        "printf('+%d days', i % 365)), 'BQ000001-1300000001', 10000, '2024-01-02T09:00:00', '2024-01-02T09:00:00', "
        "'1704186000' FROM n");
    documents.Bind(1, count).Execute();
}

// count payments of 300.00, each applied to three invoices of 100.00.
void AddPayments(server::TServerDatabase& company, int count) {
    // Row i gets an id built from i in hex and again in decimal, so 17 becomes
    // BQ0000011-1400000017. The applications below rebuild these ids from arithmetic alone, so
    // both printf formats must stay the same.
    server::TSqlStatement invoices = company.Prepare(
        "INSERT INTO txns (txn_id, txn_type, txn_number, ref_number, txn_date, customer_list_id, subtotal_cents, "
        "time_created, time_modified, edit_sequence) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "SELECT printf('BQ%07X-140%07d', i, i), 'Invoice', 100000 + i, printf('Q%d', i), date('2024-01-01', "
        "printf('+%d days', i % 365)), 'BQ000001-1300000001', 10000, '2024-01-02T09:00:00', '2024-01-02T09:00:00', "
        "'1704186000' FROM n");
    // Three invoices for each payment: payment i owns invoices 3i to 3i + 2, so 200 payments need
    // invoices 0 to 599.
    invoices.Bind(1, count * 3).Execute();
    // The txn_number of 200000 + i is what lets the next statement recover i. The total of 30000
    // cents equals the three applications of 10000 cents made there.
    server::TSqlStatement payments = company.Prepare(
        "INSERT INTO payments (txn_id, txn_number, customer_list_id, txn_date, ref_number, total_amount_cents, "
        "payment_method_list_id, card_number, card_exp_month, card_exp_year, time_created, time_modified, "
        "edit_sequence) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "SELECT printf('BP%07X-150%07d', i, i), 200000 + i, 'BQ000001-1300000001', date('2024-01-05', "
        "printf('+%d days', i % 365)), printf('R%d', i), 30000, '80000063-1250000303', 'xxxxxxxxxxxx1111', 8, 2031, "
        "'2024-01-02T09:00:00', '2024-01-02T09:00:00', '1704186000' FROM n");
    payments.Bind(1, count).Execute();
    // Pairs each payment with k = 0, 1 and 2 and works out the invoice from the payment's number:
    // number 200005 with k = 2 gives (200005 - 200000) * 3 + 2 = 17, hence BQ0000011-1400000017.
    // It has to run after both inserts, as it selects from payments and names invoices by id. The
    // LIKE keeps to payments whose ids begin with BP, as those made above do.
    company.ExecuteFixed("INSERT INTO payment_applications (payment_txn_id, position, invoice_txn_id, amount_cents) "
                         "SELECT p.txn_id, a.k, printf('BQ%07X-140%07d', (p.txn_number - 200000) * 3 + a.k, "
                         "(p.txn_number - 200000) * 3 + a.k), 10000 FROM payments p, (SELECT 0 AS k UNION ALL "
                         "SELECT 1 UNION ALL SELECT 2) a WHERE p.txn_id LIKE 'BP%'");
}

struct TCompany {
    std::string File;
    std::shared_ptr<books::TBooksLocalPackage> Local;
};

// Builds the file on first use and keeps it for the rest of the process. Google Benchmark may
// enter a benchmark function several times while it settles on an iteration count, and those
// entries then share one file. The flag is part of the key and of the file name, so documents and
// payments of equal count never mix.
TCompany& Company(bool payments, int count) {
    // Constructed before the map and so destroyed after it: the companies are released while the
    // home their files lie in still exists.
    static test::TestHome home;
    static std::map<std::pair<bool, int>, std::unique_ptr<TCompany>> companies;
    // The first look-up inserts a null pointer, which is what the test below takes as not built
    // yet. The reference stays valid because a std::map does not move its entries.
    std::unique_ptr<TCompany>& company = companies[{payments, count}];
    if (!company) {
        company = std::make_unique<TCompany>();
        company->File = home.Path() + (payments ? "Payments" : "Documents") + std::to_string(count) + ".qbw";
        books::CreateCompanyFile(company->File);
        auto database = books::OpenCompanyFile(company->File);
        AddCustomer(*database);
        if (payments)
            AddPayments(*database, count);
        else
            AddDocuments(*database, count);
        company->Local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
    }
    return *company;
}

std::string LocalConnection(const TCompany& company) {
    return "ApplicationName = \"Bench\" CompanyFile = \"" + company.File + "\" DelayAfterClose = \"1000\"";
}

// The fit uses the size argument, not the rows found. A rate counter is divided by the elapsed
// time, so it is given the rows of all iterations: 1,000 rows in 50 iterations over 2 seconds
// report 25,000 a second.
void Report(benchmark::State& state, int rows) {
    state.SetComplexityN(state.range(0));
    state.counters["rows"] = rows;
    state.counters["rows_per_s"] = benchmark::Counter(
        static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = bench::PeakResidentMegabytes();
}

// Registers its own company's package on entry, as the other two benchmarks do, because
// registration is not tied to a connection and an earlier run may have left another company's
// package in place.
void Transactions(benchmark::State& state) {
    TCompany& company = Company(false, static_cast<int>(state.range(0)));
    RegisterQBLocalPackage(company.Local);
    TQBConnection connection;
    connection.SetConnectionString(LocalConnection(company));
    TQBTransactionList list;
    list.SetConnection(&connection);
    for (auto _ : state) {
        list.Populate(0, kCustomer, 0, 0, "");
        benchmark::DoNotOptimize(list.GetCount());
    }
    Report(state, list.GetCount());
}

void Payments(benchmark::State& state) {
    TCompany& company = Company(true, static_cast<int>(state.range(0)));
    RegisterQBLocalPackage(company.Local);
    TQBConnection connection;
    connection.SetConnectionString(LocalConnection(company));
    connection.SupportsQBXML41(); // probed once, outside the measurement
    TQBReceivedPaymentList list;
    list.SetConnection(&connection);
    for (auto _ : state) {
        // The same list object is filled on every pass, so the count reported after the loop is
        // the one the last pass left.
        list.Populate(kCustomer, "", 0, 0);
        benchmark::DoNotOptimize(list.GetCount());
    }
    Report(state, list.GetCount());
}

// count invoices of 100.00 over the shop's customers, in turn.
TCompany& Shop(int count) {
    static test::TestHome home;
    // Kept for the process as in Company, so that repeated entries by the library do not build the
    // large shop again.
    static std::map<int, std::unique_ptr<TCompany>> shops;
    std::unique_ptr<TCompany>& shop = shops[count];
    if (!shop) {
        shop = std::make_unique<TCompany>();
        shop->File = home.Path() + "Shop" + std::to_string(count) + ".qbw";
        bench::CreateShopCompanyFile(shop->File, count, bench::TShopInvoices::Bare);
        shop->Local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
    }
    return *shop;
}

void BM_InvoicesOfCustomer(benchmark::State& state) {
    TCompany& shop = Shop(static_cast<int>(state.range(0)));
    RegisterQBLocalPackage(shop.Local);
    TibqObjSearch search;
    search.QBConnectionString = LocalConnection(shop);
    search.QueryType = 4;
    search.EntityName = "Shop 00000, Customer";
    search.Search(); // the company file opened once, outside the measurement
    int customer = 0;
    int results = 0;
    for (auto _ : state) {
        // 7919 is prime and does not divide 20,000, so with that many customers the steps reach
        // each one before any comes round again: 7919, 15838, then 23757 - 20000 = 3757.
        customer = (customer + 7919) % bench::kShopCustomers;
        // The number is padded to five digits, so customer 3757 is asked for as "Shop 03757,
        // Customer". This has to match the names in the shop's file.
        search.EntityName = Format("Shop %05d, Customer", customer);
        search.Search();
        results = search.ResultCount();
        benchmark::DoNotOptimize(results);
    }
    // Holds the result count of the last customer searched, not a sum over the passes.
    state.counters["results"] = results;
    state.counters["peak_MiB"] = bench::PeakResidentMegabytes();
}

} // namespace

// With a single size there is nothing to fit, so this one sets no complexity, unlike the two
// below.
BENCHMARK(BM_InvoicesOfCustomer)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Transactions)->Arg(100)->Arg(1000)->Arg(5000)->Complexity()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Payments)->Arg(200)->Arg(1000)->Arg(2000)->Complexity()->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
