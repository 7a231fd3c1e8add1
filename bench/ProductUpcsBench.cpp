// The product UPC synchronisation against the stand-ins, by stage, over a
// company file with 500, 5,000 and 20,000 UPC-coded stock items: reading the
// items with their custom fields from the in-process accounting package,
// filling the UPC map from them, and uploading every pair to the scheduling
// service over HTTP; fitted complexity over the item counts.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "books/BooksCompanyFile.h"
#include "books/BooksLocal.h"
#include "remote/scheduling/hvScheduling_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "sales/core/ibqLocalPackage.h"
#include "sales/core/uQBConnection.h"
#include "sales/core/uQBInventory.h"
#include "sales/core/uQBProductUpcs.h"
#include "scheduling/core/SchedulingCall.h"
#include "support/BenchSupport.h"
#include "support/StandInBenchServer.h"

namespace torvane::bench {
namespace {

// One prepared company file and the local package used with it. Company() keeps these until the
// program ends, so the benchmarks can share them.
struct TUpcCompany {
    std::string File;
    std::shared_ptr<books::TBooksLocalPackage> Local;
};

// The sample company with count more stock items, each with a UPC.
TUpcCompany& Company(int count) {
    // Declared before the map, so it is destroyed after it and the cached companies go first.
    static test::TestHome home;
    static std::map<int, std::unique_ptr<TUpcCompany>> companies;
    // The first request for a count inserts an empty pointer, which is then filled; later requests
    // return the same company. The three benchmarks therefore create each file only once.
    std::unique_ptr<TUpcCompany>& company = companies[count];
    if (!company) {
        company = std::make_unique<TUpcCompany>();
        company->File = home.Path() + "Upcs" + std::to_string(count) + ".qbw";
        books::CreateCompanyFile(company->File);
        auto database = books::OpenCompanyFile(company->File);
        // Yields the numbers 0 to count - 1: for 500, recursion stops after 499. The first row
        // comes without a condition, so a count of 0 would still yield one item.
        const std::string rows = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                 std::to_string(count - 1) + ") ";
        database->ExecuteFixed("INSERT INTO items (list_id, kind, name, full_name, sublevel, is_active, sales_desc, "
                               "sales_price_cents, quantity_on_hand, time_created, time_modified, edit_sequence) " +
                               rows +
                               "SELECT printf('BU%07X-1700000000', i), 'Inventory', printf('Bench part %06d', i), "
                               "printf('Bench part %06d', i), 0, 1, 'Bench part', 1999, 3, '2024-01-02T09:00:00', "
                               "'2024-01-02T09:00:00', '1704186000' FROM n");
        // The list_id expression must match the one in the items insert, since it ties each UPC to
        // its item. Number 42 gives BU000002A-1700000000 in both tables and the value "
        // 770000000042 ", with a space at either end.
        database->ExecuteFixed("INSERT INTO item_data_ext (list_id, owner_id, name, value) " + rows +
                               "SELECT printf('BU%07X-1700000000', i), '0', 'UPC', printf(' 77%010d ', i) FROM n");
        company->Local = std::make_shared<books::TBooksLocalPackage>(books::DefaultBooksSeedFolder());
    }
    return *company;
}

// Everything a stage needs, ready before timing starts: a running server, a logged-in client, a
// session and a populated item list. Member order matters: the client is built from the server,
// and destruction runs backwards, so the items go before the connection they use and the client
// before the server.
struct TUpcSetup {
    TStandInBenchServer Server{{"torvane-bench-upcs-", nullptr, false}};
    TBenchClient Client{Server};
    ThvSessionManager Session;
    TQBConnection Connection;
    TQBInventoryItemList Items;

    explicit TUpcSetup(int count) {
        Session.SetLocation(Server.ServiceURL());
        // Takes over the session id the bench client already holds, so the uploads need no login
        // of their own.
        Session.LoginResult()->SessionId = Client.SessionId;
        TUpcCompany& company = Company(count);
        // Registered before the connection string is set and the connection first used. The
        // registration is global, and the destructor clears it again.
        RegisterQBLocalPackage(company.Local);
        Connection.SetConnectionString("ApplicationName = \"Bench\" CompanyFile = \"" + company.File +
                                       "\" DelayAfterClose = \"1000\"");
        Connection.SupportsQBXML41(); // probed once, outside the measurement
        Items.SetConnection(&Connection);
        Items.Populate(true);
    }
    // The body runs before any member is destroyed, so the channels are freed while the server
    // object still exists.
    ~TUpcSetup() {
        RegisterQBLocalPackage(nullptr);
        FreeROChannelsAndMessages();
    }
};

// The fit uses the requested count, while the items counter shows what was really loaded, which
// also includes any items the sample company had before.
void Report(benchmark::State& state, const TUpcSetup& setup) {
    state.SetComplexityN(state.range(0));
    state.counters["items"] = setup.Items.GetCount();
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
}

// The constructor has already read the items once, so every timed pass is a repeated read into the
// same list over a connection already used.
void BM_ReadItemsWithCustomFields(benchmark::State& state) {
    TUpcSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        setup.Items.Populate(true);
        benchmark::DoNotOptimize(setup.Items.GetCount());
    }
    Report(state, setup);
}

void BM_FillUpcMap(benchmark::State& state) {
    TUpcSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new map each pass, so filling starts from empty; its destruction is timed too.
        TQBProductUpcMap map;
        map.AddItems(setup.Items);
        benchmark::DoNotOptimize(map.Size());
    }
    Report(state, setup);
}

// The measured time covers collecting the pairs and copying them into the array as well as the
// HTTP call, but not reading the items.
void BM_UploadPairs(benchmark::State& state) {
    TUpcSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hvQBProductUpcArray pairs;
        for (auto& [listId, upc] : ItemUpcPairs(setup.Items)) {
            // The array owns the new element; the pointer is only used to fill it in place.
            hvQBProductUpc* pair = pairs.AddNew();
            pair->ProductId = listId;
            pair->UPC = upc;
        }
        // The array is captured by reference and sent in a single request, so one pass makes one
        // service call whatever the item count.
        CallSchedulingService(&setup.Session, [&](IhvSchedulingServices& service, const std::string& session) {
            service.SetQBProductUpcs(session, &pairs);
        });
    }
    Report(state, setup);
}

// The same three sizes for each stage, so the fitted curves of reading, filling and uploading can
// be compared.
BENCHMARK(BM_ReadItemsWithCustomFields)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FillUpcMap)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UploadPairs)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
} // namespace torvane::bench

BENCHMARK_MAIN();
