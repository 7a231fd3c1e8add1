// The cached accounting lists: reading raw ItemQueryRs answers of about 1, 5
// and 20 MB with data extensions (items per second, MB/s, peak memory);
// filling one customer slice of 500 to 20,000 customers from the stand-in
// package in-process, and the two halves of that fill apart: the package
// answering the slice's query (its own handler, request text to answer
// text) and the client reading that answer into the slice (a package that
// hands back the answer made beforehand); and looking up 10,000 ids in the customer cache, the
// item list, the class list and the work-order list of 500 to 20,000
// entries (and 100,000, where every look-up misses the processor's caches
// as it does at 20,000), whose fitted complexity should not be linear.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "books/BooksPackage.h"
#include "sales/core/QBEnvelope.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBCustomerCache.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBLists.h"
#include "support/BenchCustomers.h"
#include "support/BenchSupport.h"
#include "tests/support/TestHome.h"

using namespace torvane;

namespace {

constexpr int kLookups = 10000;

std::string Id(int i) { return "8" + std::to_string(1000000 + i) + "-1700000000"; }

// ---- reading item answers ---------------------------------------------------------

// An ItemQueryRs of about megabytes MB: stock items with a parent, stock
// figures, a tax code and three data extensions (two of the shop's).
const std::string& ItemResponse(int megabytes) {
    static std::map<int, std::string> responses;
    std::string& response = responses[megabytes];
    if (response.empty()) {
        response = "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><ItemQueryRs statusCode=\"0\" "
                   "statusSeverity=\"Info\">";
        const std::size_t size = static_cast<std::size_t>(megabytes) << 20;
        for (int i = 0; response.size() < size; ++i)
            response += "<ItemInventoryRet><ListID>" + Id(i) +
                        "</ListID><TimeCreated>2018-02-05T10:00:00</TimeCreated><TimeModified>2018-02-05T10:00:00"
                        "</TimeModified><EditSequence>1517824800</EditSequence><Name>HEA-" +
                        std::to_string(i) + "</Name><FullName>Head Units:HEA-" + std::to_string(i) +
                        "</FullName><IsActive>true</IsActive><ParentRef><ListID>80000C01-1252000001</ListID>"
                        "<FullName>Head Units</FullName></ParentRef><Sublevel>1</Sublevel><SalesTaxCodeRef>"
                        "<ListID>80000001-1250000001</ListID><FullName>Tax</FullName></SalesTaxCodeRef>"
                        "<SalesDesc>Head unit model " +
                        std::to_string(i) +
                        "</SalesDesc><SalesPrice>249.00</SalesPrice><PurchaseDesc>Head unit</PurchaseDesc>"
                        "<PurchaseCost>136.95</PurchaseCost><ReorderPoint>2</ReorderPoint><QuantityOnHand>7"
                        "</QuantityOnHand><QuantityOnOrder>1</QuantityOnOrder><QuantityOnSalesOrder>0"
                        "</QuantityOnSalesOrder><DataExtRet><OwnerID>0</OwnerID><DataExtName>UPC</DataExtName>"
                        "<DataExtType>STR255TYPE</DataExtType><DataExtValue>0123" +
                        std::to_string(40000000 + i) +
                        "</DataExtValue></DataExtRet><DataExtRet><OwnerID>0</OwnerID><DataExtName>Manufacturer"
                        "</DataExtName><DataExtType>STR255TYPE</DataExtType><DataExtValue>Korvane Audio"
                        "</DataExtValue></DataExtRet><DataExtRet><OwnerID>{5A0F1E22-3C1B-4D47-9A08-2B7C1E0A4F11}"
                        "</OwnerID><DataExtName>SyncState</DataExtName><DataExtType>STR255TYPE</DataExtType>"
                        "<DataExtValue>A1</DataExtValue></DataExtRet></ItemInventoryRet>";
        response += "</ItemQueryRs></QBXMLMsgsRs></QBXML>";
    }
    return response;
}

void ReadItemResponse(benchmark::State& state) {
    const std::string& response = ItemResponse(static_cast<int>(state.range(0)));
    TQBInventoryItemList items;
    for (auto _ : state) {
        items.Clear();
        items.ReadResponse(response);
        benchmark::DoNotOptimize(items.GetCount());
    }
    state.SetComplexityN(static_cast<std::int64_t>(response.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(response.size()) * state.iterations());
    state.counters["items"] = items.GetCount();
    state.counters["items_per_s"] = benchmark::Counter(
        static_cast<double>(items.GetCount()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = bench::PeakResidentMegabytes();
}

// ---- filling a customer slice ----------------------------------------------------------

struct TCompany {
    std::string File;
    std::shared_ptr<books::TBooksLocalPackage> Local;
};

// The sample company with count more customers whose names start with "B".
TCompany& Company(int count) {
    static test::TestHome home;
    static std::map<int, std::unique_ptr<TCompany>> companies;
    std::unique_ptr<TCompany>& company = companies[count];
    if (!company) {
        company = std::make_unique<TCompany>();
        company->File = home.Path() + "Customers" + std::to_string(count) + ".qbw";
        bench::CreateCompanyWithCustomers(company->File, count);
        company->Local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
    }
    return *company;
}

void FillCustomerSlice(benchmark::State& state) {
    TCompany& company = Company(static_cast<int>(state.range(0)));
    RegisterQBLocalPackage(company.Local);
    TQBConnection connection;
    connection.SetConnectionString("ApplicationName = \"Bench\" CompanyFile = \"" + company.File +
                                   "\" DelayAfterClose = \"1000\"");
    connection.SupportsQBXML41(); // probed once, outside the measurement
    TQBCustomerCacheList cache;
    cache.SetConnection(&connection);
    // Stale at once: every call queries the slice again.
    cache.SetTimeOut(0);
    std::int32_t customers = 0;
    for (auto _ : state) {
        customers = cache.GetStartsWithCache("B")->Customers.GetCount();
        benchmark::DoNotOptimize(customers);
    }
    RegisterQBLocalPackage(nullptr);
    state.SetComplexityN(state.range(0));
    state.counters["customers"] = customers;
    state.counters["customers_per_s"] = benchmark::Counter(
        static_cast<double>(customers) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = bench::PeakResidentMegabytes();
}

// The request the customer cache sends for the slice of "B".
std::string SliceRequest() {
    return QBXMLRequestText("4.1", "<CustomerQueryRq><NameFilter><MatchCriterion>StartsWith</MatchCriterion><Name>B"
                                   "</Name></NameFilter>" +
                                       IncludeRetElements(QBCustomerElements()) + "</CustomerQueryRq>");
}

void CustomerAnswer(benchmark::State& state) {
    TCompany& company = Company(static_cast<int>(state.range(0)));
    const auto database = books::OpenCompanyFile(company.File);
    const std::string request = SliceRequest();
    std::string answer;
    for (auto _ : state) {
        answer = company.Local->Package().Process(*database, request);
        benchmark::DoNotOptimize(answer.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(answer.size()) * state.iterations());
    state.counters["answer_MB"] = static_cast<double>(answer.size()) / 1e6;
    state.counters["peak_MiB"] = bench::PeakResidentMegabytes();
}

// Hands back one answer, whatever is asked.
class TCannedPackage : public IQBLocalPackage {
public:
    explicit TCannedPackage(std::string answer) : answer_(std::move(answer)) {}
    std::string ProcessRequest(const std::string&, const std::string&, const std::string&) override { return answer_; }

private:
    std::string answer_;
};

void ReadCustomerAnswer(benchmark::State& state) {
    TCompany& company = Company(static_cast<int>(state.range(0)));
    const auto database = books::OpenCompanyFile(company.File);
    const std::string answer = company.Local->Package().Process(*database, SliceRequest());
    TQBConnection connection;
    connection.SetConnectionString("ApplicationName = \"Bench\" CompanyFile = \"" + company.File +
                                   "\" DelayAfterClose = \"1000\"");
    RegisterQBLocalPackage(company.Local);
    connection.SupportsQBXML41(); // probed once, by the real package
    RegisterQBLocalPackage(std::make_shared<TCannedPackage>(answer));
    TQBCustomerCacheList cache;
    cache.SetConnection(&connection);
    cache.SetTimeOut(0);
    std::int32_t customers = 0;
    for (auto _ : state) {
        customers = cache.GetStartsWithCache("B")->Customers.GetCount();
        benchmark::DoNotOptimize(customers);
    }
    RegisterQBLocalPackage(nullptr);
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(answer.size()) * state.iterations());
    state.counters["customers"] = customers;
    state.counters["customers_per_s"] = benchmark::Counter(
        static_cast<double>(customers) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = bench::PeakResidentMegabytes();
}

// ---- looking up ids ---------------------------------------------------------------------

// kLookups ids spread over the first count entries, in mixed case.
std::vector<std::string> LookupIds(int count) {
    std::vector<std::string> ids;
    ids.reserve(kLookups);
    for (int i = 0; i < kLookups; ++i) {
        std::string id = Id(static_cast<int>((static_cast<long long>(i) * 7919) % count));
        if (i % 2)
            id[id.size() - 1] = 'a';
        ids.push_back(id);
    }
    return ids;
}

template <class Lookup> void RunLookups(benchmark::State& state, const Lookup& lookup) {
    const std::vector<std::string> ids = LookupIds(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const std::string& id : ids)
            benchmark::DoNotOptimize(lookup(id));
    state.SetComplexityN(state.range(0));
    state.counters["lookups_per_s"] = benchmark::Counter(
        static_cast<double>(kLookups) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Odd entries end in "A"; a look-up ending in "a" finds one only when its
// entry is odd too, so about half the look-ups find nothing.
std::string CachedId(int i) {
    std::string id = Id(i);
    if (i % 2)
        id[id.size() - 1] = 'A';
    return id;
}

void FindCustomer(benchmark::State& state) {
    TQBCustomerCacheList cache;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string name(1, static_cast<char>('A' + i % 26));
        cache.GetCacheForName(name)->Customers.AddCustomer()->ListID = CachedId(i);
    }
    RunLookups(state, [&](const std::string& id) { return cache.FindCustomer(id); });
}

void ItemIndexOfListID(benchmark::State& state) {
    TQBInventoryItemList items;
    for (int i = 0; i < state.range(0); ++i)
        items.AddItem()->ListID = CachedId(i);
    RunLookups(state, [&](const std::string& id) { return items.IndexOfListID(id); });
}

void ClassIndexOfListID(benchmark::State& state) {
    TQBClassList classes;
    for (int i = 0; i < state.range(0); ++i)
        classes.Add()->Id = CachedId(i);
    RunLookups(state, [&](const std::string& id) { return classes.IndexOfListID(id); });
}

void SalesOrderIndexOfTxnID(benchmark::State& state) {
    TQBSalesOrderList orders;
    for (int i = 0; i < state.range(0); ++i)
        orders.Add()->SetQBResponseAggregate("<SalesOrderRet><TxnID>" + CachedId(i) + "</TxnID></SalesOrderRet>");
    RunLookups(state, [&](const std::string& id) { return orders.IndexOfTxnID(id); });
}

} // namespace

BENCHMARK(ReadItemResponse)->Arg(1)->Arg(5)->Arg(20)->Complexity()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FillCustomerSlice)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Complexity()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CustomerAnswer)->Arg(2000)->Arg(20000)->Complexity()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCustomerAnswer)->Arg(2000)->Arg(20000)->Complexity()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FindCustomer)->Arg(500)->Arg(5000)->Arg(20000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(ItemIndexOfListID)->Arg(500)->Arg(5000)->Arg(20000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(ClassIndexOfListID)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SalesOrderIndexOfTxnID)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
