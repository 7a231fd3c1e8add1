// Object searches of the accounting kit against the stand-in package over
// company files of 500, 5,000 and 20,000 customers and as many items: all
// active customers (query type 12) and all active items (query type 18), the
// package in-process and torvane-books' HTTP side on an ephemeral loopback
// port. Google Benchmark fits the complexity over the three sizes (both
// should be linear: every result is read, written, sent and parsed once);
// counters give the results per search and the peak memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "books/BooksCompanyFile.h"
#include "books/BooksHttpServer.h"
#include "books/BooksLocal.h"
#include "sales/core/ibqObjSearch.h"
#include "support/BenchSupport.h"
#include "tests/support/TestHome.h"

using namespace torvane;

namespace {

// A company file with count customers and count items: the sample shop
// topped up with generated rows.
struct TCompany {
    std::string File;
    // Serves the in-process searches; it is registered anew by Search, and the connection string
    // names the company file.
    std::shared_ptr<books::TBooksLocalPackage> Local;
    // Works on the database that Company opened for the same file.
    std::unique_ptr<books::TBooksHttpServer> Http;
};

// Brings the active rows of both tables up to count, whatever the sample shop already holds. With
// 30 active customers and a count of 500, 470 is bound and i runs from 0 to 469; the last row gets
// the id "B00001D5-1300000469". The recursion yields its first row 0 in any case, so the final
// WHERE is what keeps a difference of zero or less from inserting a row.
void TopUp(server::TServerDatabase& company, int count) {
    server::TSqlStatement customers = company.Prepare(
        "INSERT INTO customers (list_id, name, full_name, first_name, last_name, phone, bill_addr1, bill_city, "
        "bill_state, bill_postal_code, sales_tax_code_list_id, item_sales_tax_list_id, time_created, time_modified, "
        "edit_sequence) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "SELECT printf('B%07X-130%07d', i, i), printf('Bench %06d, Customer', i), printf('Bench %06d, Customer', i), "
        "'Customer', printf('Bench %06d', i), '(217) 555-0100', printf('%d Bench Street', i), 'Springfield', 'IL', "
        "'62704', '80000001-1250000001', '80000E04-1251000004', '2024-01-02T09:00:00', '2024-01-02T09:00:00', "
        "'1704186000' FROM n WHERE ?1 > 0");
    // Counts active rows alone, as these are what the searches ask for. The INSERT does not name
    // is_active, so new rows take the column's default.
    customers.Bind(
        1, count - [&] {
            server::TSqlStatement q = company.Prepare("SELECT count(*) FROM customers WHERE is_active = 1");
            q.Step();
            return q.Int(0);
        }());
    customers.Execute();
    // The remainders vary prices and stock from row to row in a repeatable way: i = 5001 gives a
    // sales price of 1001 cents, a cost of 501 cents and 1 on hand.
    server::TSqlStatement items = company.Prepare(
        "INSERT INTO items (list_id, kind, name, full_name, parent_list_id, sublevel, sales_desc, sales_price_cents, "
        "purchase_desc, purchase_cost_cents, quantity_on_hand, quantity_on_order, quantity_on_sales_order, "
        "reorder_point, sales_tax_code_list_id, time_created, time_modified, edit_sequence) "
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
        "SELECT printf('C%07X-131%07d', i, i), 'Inventory', printf('BEN-%06d', i), printf('Accessories:BEN-%06d', i), "
        "'80000C0A-1252000010', 1, 'Bench part', 1000 + i % 5000, 'Bench part', 500 + i % 2500, i % 20, i % 3, 0, 2, "
        "'80000001-1250000001', '2024-01-02T09:00:00', '2024-01-02T09:00:00', '1704186000' FROM n WHERE ?1 > 0");
    items.Bind(
        1, count - [&] {
            server::TSqlStatement q = company.Prepare("SELECT count(*) FROM items WHERE is_active = 1");
            q.Step();
            return q.Int(0);
        }());
    items.Execute();
}

// Builds the company of a size on first use and keeps it, since Google Benchmark may call a
// benchmark function several times while it settles the number of iterations. The folder is
// declared before the map, so at exit the companies are destroyed before it.
TCompany& Company(int count) {
    static test::TestHome home;
    static std::map<int, std::unique_ptr<TCompany>> companies;
    std::unique_ptr<TCompany>& company = companies[count];
    if (!company) {
        company = std::make_unique<TCompany>();
        company->File = home.Path() + "Bench" + std::to_string(count) + ".qbw";
        books::CreateCompanyFile(company->File);
        auto database = books::OpenCompanyFile(company->File);
        TopUp(*database, count);
        company->Local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
        company->Http = std::make_unique<books::TBooksHttpServer>(database, std::make_shared<books::TBooksPackage>());
        company->Http->Start({});
    }
    return *company;
}

// Everything before the loop is preparation and stays out of the measured time.
void Search(benchmark::State& state, int queryType, bool overHttp) {
    const int count = static_cast<int>(state.range(0));
    TCompany& company = Company(count);
    // Repeated on each call because every size has a package of its own, and the previous run may
    // have registered another.
    RegisterQBLocalPackage(company.Local);
    TibqObjSearch search;
    // The form of the string chooses the way: a URL with user and password for the HTTP side, a
    // company file for the package in-process.
    search.QBConnectionString =
        overHttp ? "URL='127.0.0.1:" + std::to_string(company.Http->Port()) + "' User='Admin' Password='books-demo'"
                 : "ApplicationName = \"Bench\" CompanyFile = \"" + company.File + "\" DelayAfterClose = \"1000\"";
    search.QueryType = queryType;
    int results = 0;
    for (auto _ : state) {
        search.Search();
        results = search.ResultCount();
        // Keeps the compiler from dropping a result that the loop itself does not use.
        benchmark::DoNotOptimize(results);
    }
    // Complexity() fits its curve over this number, so it must be the row count and not the
    // iterations.
    state.SetComplexityN(count);
    state.counters["results"] = results;
    state.counters["peak_MiB"] = bench::PeakResidentMegabytes();
}

// BENCHMARK registers functions that take just the state, so these four fix the query type and the
// way.
void CustomersInProcess(benchmark::State& state) { Search(state, 12, false); }
void CustomersOverHttp(benchmark::State& state) { Search(state, 12, true); }
void ItemsInProcess(benchmark::State& state) { Search(state, 18, false); }
void ItemsOverHttp(benchmark::State& state) { Search(state, 18, true); }

} // namespace

BENCHMARK(CustomersInProcess)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Complexity()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Real time matters most here: the default, the CPU time of the benchmark's thread, would leave
// out its waiting for the server's answer.
BENCHMARK(CustomersOverHttp)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Complexity()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ItemsInProcess)->Arg(500)->Arg(5000)->Arg(20000)->Complexity()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ItemsOverHttp)->Arg(500)->Arg(5000)->Arg(20000)->Complexity()->UseRealTime()->Unit(benchmark::kMillisecond);

// Supplies main() with the library's options; --benchmark_filter=Items, for example, runs the two
// item searches alone.
BENCHMARK_MAIN();
