// The content data module against the stand-in server on loopback:
// - BM_CommonInstallFromServer: LoadCommonInstallStructure with a stale
//   cache (one request for both tables, then both files and CRCs written);
// - BM_CommonInstallFromCache: the same with a current cache (a CRC and a
//   table load per file, no request);
// and, apart, the stages of those loads for the attribute table:
// - BM_CommonInstallCrc: the CRC-32 of the attribute file;
// - BM_CommonInstallFileLoad: loading the attribute table from its file;
// - BM_CommonInstallRequest: the one GetData request for both tables
//   (request, loopback, server, reply read into records; rows not decoded);
// - BM_CommonInstallDecode: decoding the reply's attribute rows.
// Each runs with 10^3, 10^4 and 10^5 attribute rows (the fitted complexity);
// BM_LoadProduct loads the six product tables of a product with accessories,
// features and documents (three requests). Counters: rows, file size and the
// process's resident peak.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/core/AppFolders.h"
#include "app/core/dmApplication.h"
#include "content/core/dmDataAbstract.h"
#include "content/tables/ContentTableRules.h"
#include "content/tables/ContentTableSchemas.h"
#include "platform/data/DARowCodec.h"
#include "platform/data/DataAbstract_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/kbxROFuncs.h"
#include "server/ServerDatabase.h"
#include "support/BenchSupport.h"
#include "support/StandInBenchServer.h"
#include "support/StoredDemoLogin.h"
#include "utils/CRC32.h"
#include "utils/kbxSettings.h"

using namespace torvane;

namespace {

struct TWorld {
    std::unique_ptr<bench::TStandInBenchServer> Server;
    std::unique_ptr<TApplicationData> Data;
    int AttributeRows = -1;
};

TWorld& World() {
    static TWorld world;
    return world;
}

TApplicationData& Data() { return *World().Data; }

// The server's common installs hold rows attribute rows, spread over the 25
// categories.
void SeedAttributeRows(int rows) {
    TWorld& world = World();
    if (world.AttributeRows == rows)
        return;
    world.Server->Database().ExecuteFixed("DELETE FROM \"CommonInstallAttributes\"");
    world.Server->Database().ExecuteFixed(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows - 1) +
        "), c AS (SELECT \"CategoryId\" AS id, row_number() OVER (ORDER BY \"CategoryId\") - 1 AS k "
        "FROM \"CommonInstallCategories\") INSERT INTO \"CommonInstallAttributes\" SELECT c.id, 500000 + i, "
        "43525.333333, 45779.395833 FROM n JOIN c ON c.k = i % 25");
    world.AttributeRows = rows;
}

// Makes the cache stale (the login's date is later than the stored one).
void ForgetCacheDate() { Data().GetSettings()->WriteFloat("CommonInstallStructureDate", 0); }

// A current cache of rows attribute rows.
void WriteCache(int rows) {
    SeedAttributeRows(rows);
    ForgetCacheDate();
    TDataAbstractData module(Data());
    module.LoadCommonInstallStructure();
}

std::string AttributeFile() { return AppDataFolder() + "Structure/CommonInstallAttributes.dat"; }

void Report(benchmark::State& state) {
    const auto rows = state.range(0);
    state.SetComplexityN(rows);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(AttributeFile(), ec)) / 1e6;
    state.counters["peak_RSS_MB"] = bench::PeakResidentMegabytes();
}

void BM_CommonInstallFromServer(benchmark::State& state) {
    SeedAttributeRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ForgetCacheDate();
        auto module = std::make_unique<TDataAbstractData>(Data());
        state.ResumeTiming();
        module->LoadCommonInstallStructure();
        state.PauseTiming();
        module.reset();
        state.ResumeTiming();
    }
    Report(state);
}

void BM_CommonInstallFromCache(benchmark::State& state) {
    WriteCache(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto module = std::make_unique<TDataAbstractData>(Data());
        state.ResumeTiming();
        module->LoadCommonInstallStructure();
        state.PauseTiming();
        if (module->CommonInstallAttributeTable.RemoteFetchEnabled())
            state.SkipWithError("the cache was not used");
        module.reset();
        state.ResumeTiming();
    }
    Report(state);
}

void BM_CommonInstallCrc(benchmark::State& state) {
    WriteCache(static_cast<int>(state.range(0)));
    const std::string file = AttributeFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetFileCRC32(file));
    Report(state);
}

void BM_CommonInstallFileLoad(benchmark::State& state) {
    WriteCache(static_cast<int>(state.range(0)));
    const std::string file = AttributeFile();
    TDAMemDataTable table("CommonInstallAttributeTable", "CommonInstallAttributes");
    table.SetFieldDefs(FindContentTableSchema("CommonInstallAttributes")->FieldDefs());
    for (auto _ : state) {
        table.LoadFromFile(file);
        table.Close();
    }
    Report(state);
}

// The request the module sends for both tables: the categories, and every
// attribute of every category with them.
std::unique_ptr<daTableDataArray> RequestBothTables(TdaDataService_Proxy& proxy) {
    daTableRequestArray tables;
    auto categories = std::make_unique<daTableRequest>();
    categories->LogicalName = "CommonInstallCategories";
    categories->MasterIndex = -1;
    tables.Add(std::move(categories));
    auto attributes = std::make_unique<daTableRequest>();
    attributes->LogicalName = "CommonInstallAttributes";
    attributes->MasterIndex = 0;
    attributes->MasterField = attributes->DetailField = "CategoryId";
    tables.Add(std::move(attributes));
    std::unique_ptr<daTableDataArray> data;
    proxy.GetData(&tables, data);
    return data;
}

void BM_CommonInstallRequest(benchmark::State& state) {
    WriteCache(static_cast<int>(state.range(0)));
    TDataAbstractData module(Data());
    module.PrepareRemoteCall();
    TdaDataService_Proxy proxy(module.BinMessage, module.HttpChannel);
    proxy.SetInterfaceName(kStructureDAServiceName);
    for (auto _ : state)
        benchmark::DoNotOptimize(RequestBothTables(proxy));
    Report(state);
}

void BM_CommonInstallDecode(benchmark::State& state) {
    WriteCache(static_cast<int>(state.range(0)));
    TDataAbstractData module(Data());
    module.PrepareRemoteCall();
    TdaDataService_Proxy proxy(module.BinMessage, module.HttpChannel);
    proxy.SetInterfaceName(kStructureDAServiceName);
    const auto data = RequestBothTables(proxy);
    TROBinaryMemoryStream& rows = *data->GetItems(1)->GetRows();
    const TDARowCodec codec(FindContentTableSchema("CommonInstallAttributes")->FieldDefs());
    for (auto _ : state) {
        rows.SetPosition(0);
        benchmark::DoNotOptimize(codec.ReadRows(rows));
    }
    state.counters["rows_MB"] = static_cast<double>(rows.Size()) / 1e6;
    Report(state);
}

void BM_LoadProduct(benchmark::State& state) {
    TDataAbstractData module(Data());
    for (auto _ : state)
        module.LoadProduct(1001);
    state.counters["documents"] = module.ProductDocumentsTable.RecordCount();
    state.counters["features"] = module.ProductFeatureValuesTable.RecordCount();
}

#define ATTRIBUTE_ROWS(bm)                                                                                             \
    BENCHMARK(bm)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity()

ATTRIBUTE_ROWS(BM_CommonInstallFromServer);
ATTRIBUTE_ROWS(BM_CommonInstallFromCache);
ATTRIBUTE_ROWS(BM_CommonInstallCrc);
ATTRIBUTE_ROWS(BM_CommonInstallFileLoad);
ATTRIBUTE_ROWS(BM_CommonInstallRequest);
ATTRIBUTE_ROWS(BM_CommonInstallDecode);
BENCHMARK(BM_LoadProduct)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    TWorld& world = World();
    world.Server = std::make_unique<bench::TStandInBenchServer>(
        bench::TStandInBenchOptions{.FolderPrefix = "torvane-bench-content-data-"});
    bench::StoreDemoLogin();
    RegisterContentTableRules();
    world.Data = std::make_unique<TApplicationData>(nullptr);
    world.Data->GetSessionManager()->GetSessionID(); // signs in

    bench::RunBenchmarks(argc, argv);

    world.Data.reset();
    FreeROChannelsAndMessages();
    world.Server.reset();
    return 0;
}
