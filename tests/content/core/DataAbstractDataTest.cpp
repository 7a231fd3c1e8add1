// The content data module with the application data module and no window,
// against the stand-in server: what is fetched and when (proven by the
// server's request log), the common-install cache with its CRC and date
// checks, the product tables, the session carried by every request, and the
// rows each request adds to the method-call log.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>

#include "app/core/AppFolders.h"
#include "app/core/MethodCallLog.h"
#include "app/core/dmApplication.h"
#include "content/core/dmDataAbstract.h"
#include "content/tables/ContentTableRules.h"
#include "remote/users/hvSessionManager.h"
#include "server/HomePages.h"
#include "tests/app/core/CoreTestFixture.h"
#include "tests/app/core/RecordingUi.h"
#include "utils/CRC32.h"
#include "utils/kbxSettings.h"

namespace torvane::test {
namespace {

// The seed's common-install rows: each leaf's attributes, and each root's,
// gathered from the leaves below it.
constexpr int kSeedCommonInstallAttributeRows = 421;

namespace fs = std::filesystem;

// Each name serves twice: as the cache file's base name and, with "Crc" added, as the key of its
// checksum setting. The first gives CommonInstallCategories.dat and CommonInstallCategoriesCrc.
constexpr const char* kCategories = "CommonInstallCategories";
constexpr const char* kAttributes = "CommonInstallAttributes";

// Plays one or more runs of the program against one server. A run lasts from the first Data() call
// to FreeData(); the settings and cache files it leaves are what the next run starts from.
class DataAbstractDataTest : public CoreTestFixture {
protected:
    // The content data is registered before any application data module exists. TearDown goes the
    // other way round: the module is freed first, while the registration and the server are still
    // there.
    void SetUp() override {
        RegisterContentData();
        StartServer("torvane-content-data-server-");
        StoreLogin("demo", "demo");
    }
    void TearDown() override {
        FreeData();
        UnregisterContentData();
        ShutDownServer();
    }
    void AddRoutes(httplib::Server& http) override { server::RegisterHomePages(http); }

    // The application data module, with the method-call log of a main window.
    TApplicationData& Data() {
        // Built on first use and kept until FreeData(). The next call after that builds a new
        // module, which has to log in again and reads the settings stored by the last one.
        if (!data_) {
            TMainWindowServices services;
            services.LogMethodCall = [this](const std::string& name, std::int32_t size, std::int32_t ms) {
                log_.Add(name, size, ms);
            };
            data_ = std::make_unique<TApplicationData>(&ui_, services);
        }
        return *data_;
    }
    // Frees the module, which writes its settings.
    void FreeData() { data_.reset(); }
    // Also checks that the feature state of the application module and the global ContentData()
    // are the same object. The reference is valid until FreeData().
    TDataAbstractData& Module() {
        TDataAbstractData& module = Data().FeatureState<TDataAbstractData>();
        EXPECT_EQ(&module, ContentData());
        return module;
    }

    // One run of the program: the structure loaded, then everything freed.
    // Answers how many data requests it made; inspect sees the module first.
    int RunStructureLoad(const std::function<void(TDataAbstractData&)>& inspect = {}) {
        // Clears the log first so that the count covers this run alone. It is not cleared at the
        // end, so DataServicesAsked() can still be read after the run.
        ClearCalls();
        Data().ContentStructures().LoadStructure();
        Module().LoadCommonInstallStructure();
        // Counted before inspect is called, so requests made by inspect are not part of the
        // answer. A test that cares about those calls DataRequests() itself, inside inspect.
        const int requests = DataRequests();
        if (inspect)
            inspect(Module());
        FreeData();
        return requests;
    }

    // Counts GetData messages alone. Login and the structure trees also reach the server but leave
    // the number unchanged, so 0 means no table data was requested, not that the server was
    // silent.
    int DataRequests() {
        int count = 0;
        for (const auto& entry : Dispatcher().RequestLog())
            if (entry.MessageName == "GetData")
                ++count;
        return count;
    }
    // The same selection as DataRequests(), giving the service names in the order the requests
    // arrived.
    std::vector<std::string> DataServicesAsked() {
        std::vector<std::string> services;
        for (const auto& entry : Dispatcher().RequestLog())
            if (entry.MessageName == "GetData")
                services.push_back(entry.InterfaceName);
        return services;
    }

    std::string CacheFile(const std::string& name) { return AppDataFolder() + "Structure/" + name + ".dat"; }
    static std::string StoredCrc(const std::string& name) {
        return ReadStringOr(kApplicationKey, name + "Crc", "<none>");
    }
    // Computes the checksum afresh and writes it in the form the setting uses. The cast takes the
    // value as unsigned before it becomes text.
    static std::string FileCrc(const std::string& file) {
        return CRC32Text(static_cast<std::uint32_t>(GetFileCRC32(file)));
    }
    // Binary mode keeps the bytes as they are. A missing file gives an empty string and no error.
    static std::string ReadBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void WriteBytes(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Changes the date that the next login reports. A run already logged in keeps the date it was
    // given, so this belongs between two runs.
    void SetServerStructureDate(const std::string& when) {
        ExecuteSql("UPDATE structure_dates SET updated = '" + when + "' WHERE structure = 'CommonInstalls'");
    }

    // The attribute table is a detail of the category table, so its RecordCount() covers just the
    // current category. The total therefore needs a walk over the categories, which leaves the
    // category cursor at the end.
    static int AttributeRows(TDataAbstractData& module) {
        int rows = 0;
        TDAMemDataTable& categories = module.CommonInstallCategoryTable;
        for (categories.First(); !categories.Eof(); categories.Next())
            rows += module.CommonInstallAttributeTable.RecordCount();
        return rows;
    }

    TRecordingUi ui_;
    TMethodCallLog log_;
    // Declared last and so destroyed first: the module holds a pointer to ui_, and its log
    // callback writes to log_.
    std::unique_ptr<TApplicationData> data_;
};

// ---- The common-install structure and its cache

TEST_F(DataAbstractDataTest, AFirstRunFetchesBothTablesInOneRequestAndTheNextRunReadsTheCache) {
    const std::string categoriesFile = CacheFile(kCategories), attributesFile = CacheFile(kAttributes);
    double loginDate = 0;
    const int first = RunStructureLoad([&](TDataAbstractData& module) {
        EXPECT_TRUE(module.StructureLoaded());
        // RemoteFetchEnabled() tells where the rows came from: it is on after a fetch from the
        // server and off after a load from the cache.
        EXPECT_TRUE(module.CommonInstallCategoryTable.RemoteFetchEnabled());
        EXPECT_EQ(module.CommonInstallCategoryTable.RecordCount(), 25);
        EXPECT_EQ(AttributeRows(module), kSeedCommonInstallAttributeRows);
        // A second load in the same run asks nothing.
        module.LoadCommonInstallStructure();
        EXPECT_EQ(DataRequests(), 1);
        loginDate = Data().GetSessionManager()->LoginResult()->GetStructureDates()->CommonInstalls;
        // The cache is stamped with the date from the login, not with the time of the fetch. The
        // default of -1 makes a missing setting fail the comparison.
        EXPECT_EQ(Data().GetSettings()->ReadFloat("CommonInstallStructureDate", -1), loginDate);
    });
    EXPECT_EQ(first, 1);
    // Both tables travel in one GetData, so the service appears once.
    EXPECT_EQ(DataServicesAsked(), std::vector<std::string>{"hvStructureDAServices"});
    EXPECT_GT(loginDate, 0);
    for (const char* name : {kCategories, kAttributes}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::is_regular_file(CacheFile(name)));
        // The module is freed by now, so this is the checksum as stored for the next run.
        const std::string crc = StoredCrc(name);
        EXPECT_EQ(crc, FileCrc(CacheFile(name)));
        // Eight upper-case hex digits with leading zeros kept: a checksum of 0x1A2B would have to
        // read 00001A2B.
        EXPECT_EQ(crc.size(), 8u);
        EXPECT_EQ(crc.find_first_not_of("0123456789ABCDEF"), std::string::npos) << crc;
    }

    const std::string categoriesBytes = ReadBytes(categoriesFile);
    const int second = RunStructureLoad([&](TDataAbstractData& module) {
        EXPECT_TRUE(module.StructureLoaded());
        for (TDAMemDataTable* table : {&module.CommonInstallCategoryTable, &module.CommonInstallAttributeTable}) {
            EXPECT_TRUE(table->Active()) << table->Name();
            // Off for cached tables, so that moving through the categories does not send a request
            // for each one's attributes. The walk and the count of 0 below prove it.
            EXPECT_FALSE(table->RemoteFetchEnabled()) << table->Name();
        }
        EXPECT_EQ(module.CommonInstallCategoryTable.RecordCount(), 25);
        EXPECT_EQ(AttributeRows(module), kSeedCommonInstallAttributeRows);
        // Walking the categories asks the server for nothing either.
        EXPECT_EQ(DataRequests(), 0);
    });
    EXPECT_EQ(second, 0);
    // A run served from the cache leaves the file's content unchanged.
    EXPECT_EQ(ReadBytes(categoriesFile), categoriesBytes);
}

TEST_F(DataAbstractDataTest, TheLoginStructureDateDecidesWhetherTheCacheIsCurrent) {
    // Fills the cache, which is then stamped with the date the seed gives.
    ASSERT_EQ(RunStructureLoad(), 1);
    // In this order: each step starts from the cache the previous one left.
    const struct {
        // The first and last rows find the cache's own date and fetch nothing. 1899-12-30 is day
        // zero of a Delphi-style date, so the login carries no date to compare and the cache is
        // accepted. One day later than the cached date costs one request and stamps the cache
        // anew, which is why the same date then costs none.
        const char* Name;
        const char* ServerDate;
        int Requests;
    } steps[] = {
        {"the same date", "2025-05-02 09:30:00", 0},
        {"no date at login", "1899-12-30 00:00:00", 0},
        {"one day later", "2025-05-03 09:30:00", 1},
        {"the later date, now cached", "2025-05-03 09:30:00", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        // Set before the run, because the login that reads the date happens inside it.
        SetServerStructureDate(step.ServerDate);
        double stored = 0, login = 0;
        // Both dates are copied out inside inspect, as the module that holds them is gone when
        // RunStructureLoad() returns.
        EXPECT_EQ(RunStructureLoad([&](TDataAbstractData&) {
                      stored = Data().GetSettings()->ReadFloat("CommonInstallStructureDate", -1);
                      login = Data().GetSessionManager()->LoginResult()->GetStructureDates()->CommonInstalls;
                  }),
                  step.Requests);
        // Equality is asked just after a fetch. In the step without a date the login gives zero,
        // which says nothing about the date the cache should carry.
        if (step.Requests > 0) {
            EXPECT_EQ(stored, login); // rewritten with the new date
        }
    }
}

TEST_F(DataAbstractDataTest, AChangedMissingOrForeignCacheFileRefetchesAndRewritesBoth) {
    ASSERT_EQ(RunStructureLoad(), 1);
    const std::string categoriesFile = CacheFile(kCategories), attributesFile = CacheFile(kAttributes);
    // The content of a whole cache, to which each case below must return.
    const std::string categoriesBytes = ReadBytes(categoriesFile), attributesBytes = ReadBytes(attributesFile);
    // Flips one bit in the middle of the file. The length stays the same and the stored checksum
    // is left alone, so the mismatch between the two is what gives the change away. The file must
    // not be empty.
    auto flipByte = [](const std::string& file) {
        std::string bytes = ReadBytes(file);
        bytes[bytes.size() / 2] ^= 0x20;
        WriteBytes(file, bytes);
    };
    // Each case damages the cache between two runs, while no module is alive that could write its
    // own settings over the change. The run that follows repairs the cache, so the cases do not
    // depend on each other.
    const struct {
        const char* Name;
        std::function<void()> Damage;
        int Requests;
    } cases[] = {
        {"a lower-case CRC setting (still matches)",
         [&] {
             std::string lower = FileCrc(categoriesFile);
             for (char& ch : lower)
                 ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
             // Only the letter case of the stored checksum differs, and the comparison ignores it,
             // so the cache is used without a request.
             WriteString(kApplicationKey, std::string(kCategories) + "Crc", lower);
         },
         0},
        {"one byte changed in the category file", [&] { flipByte(categoriesFile); }, 1},
        {"one byte changed in the attribute file", [&] { flipByte(attributesFile); }, 1},
        {"the attribute file missing", [&] { fs::remove(attributesFile); }, 1},
        {"an attribute file that holds no table, with a matching CRC",
         [&] {
             // With a matching checksum the file passes the first check and fails later, when it
             // is read as a table. That failure too must lead to a fetch and not to an error.
             WriteBytes(attributesFile, "not a table");
             WriteString(kApplicationKey, std::string(kAttributes) + "Crc", FileCrc(attributesFile));
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Damage();
        const int expected = c.Requests;
        bool fetched = false;
        EXPECT_EQ(RunStructureLoad([&](TDataAbstractData& module) {
                      // Both tables must come from the server even when one file was damaged: the
                      // two are cached and replaced as a pair.
                      fetched = module.CommonInstallCategoryTable.RemoteFetchEnabled() &&
                                module.CommonInstallAttributeTable.RemoteFetchEnabled();
                      EXPECT_EQ(module.CommonInstallCategoryTable.RecordCount(), 25);
                      EXPECT_EQ(AttributeRows(module), kSeedCommonInstallAttributeRows);
                  }),
                  expected);
        EXPECT_EQ(fetched, expected == 1);
        // Either way the cache is whole again.
        EXPECT_EQ(ReadBytes(categoriesFile), categoriesBytes);
        EXPECT_EQ(ReadBytes(attributesFile), attributesBytes);
        // Compared without regard to case, since the first case leaves its lower-case checksum in
        // place when nothing is fetched.
        for (const char* name : {kCategories, kAttributes})
            EXPECT_TRUE(SameTextAscii(StoredCrc(name), FileCrc(CacheFile(name)))) << name;
    }
}

TEST_F(DataAbstractDataTest, AFailedFetchLeavesLoadStructureWritesNothingAndIsTriedAgain) {
    Data().ContentStructures().LoadStructure(); // logged in, trees loaded: the next call is the data request
    TDataAbstractData& module = Module();
    // Has to come after LoadStructure(), or one of the login or tree requests would receive the
    // fault.
    Dispatcher().InjectFault("EDADataError", "The content tables are being rebuilt");
    ClearCalls();
    // Written as try and catch and not as EXPECT_THROW so that the message can be read: the
    // server's own text must reach the caller.
    try {
        module.LoadCommonInstallStructure();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("being rebuilt"), std::string::npos) << e.what();
    }
    // A failed load leaves the module as it was before: not loaded, the tables closed, and neither
    // cache files nor a checksum behind for the next run to trust.
    EXPECT_FALSE(module.StructureLoaded());
    EXPECT_FALSE(module.CommonInstallCategoryTable.Active());
    EXPECT_FALSE(fs::exists(CacheFile(kCategories)));
    EXPECT_FALSE(fs::exists(CacheFile(kAttributes)));
    EXPECT_EQ(StoredCrc(kCategories), "<none>");

    ClearCalls();
    // The same module tries again without being reset. The fault was used up by the first request,
    // so this one is answered and writes the cache.
    module.LoadCommonInstallStructure();
    EXPECT_EQ(DataRequests(), 1);
    EXPECT_TRUE(module.StructureLoaded());
    EXPECT_TRUE(fs::exists(CacheFile(kCategories)));
    EXPECT_TRUE(fs::exists(CacheFile(kAttributes)));
}

// Two loads begun one after the other, each run on a thread of its own: only
// the later one fills the tables, whichever answer comes back first.
TEST_F(DataAbstractDataTest, AnAnswerToAnEarlierLoadIsDroppedAndTheLaterOneFillsTheTables) {
    Data().ContentStructures().LoadStructure();
    TDataAbstractData& module = Module();
    log_.Clear();
    // A load has three steps. Begin takes a new generation number, Run does the request and gets
    // nothing but the load object, and Finish hands the answer to the module, which accepts it
    // just when the generation is the current one.
    const auto earlier = module.BeginCommonInstallLoad();
    const auto later = module.BeginCommonInstallLoad();
    EXPECT_GT(later->Generation, earlier->Generation);
    EXPECT_EQ(module.CommonInstallLoadGeneration(), later->Generation);
    for (const auto& load : {earlier, later}) {
        // Each thread is joined before the next one starts, so the two requests do not overlap and
        // both answers are waiting when Finish is called.
        std::thread worker([load] { TDataAbstractData::RunCommonInstallLoad(*load); });
        worker.join();
        // An error on the worker thread is kept in the load object, where it can be read after the
        // join.
        EXPECT_FALSE(load->Failure);
    }

    // The answer itself is good, but a later load has begun since, so it is dropped and the tables
    // stay closed.
    EXPECT_EQ(module.FinishCommonInstallLoad(*earlier), TCommonInstallLoadEnd::Dropped);
    EXPECT_FALSE(module.StructureLoaded());
    EXPECT_FALSE(module.CommonInstallCategoryTable.Active());

    EXPECT_EQ(module.FinishCommonInstallLoad(*later), TCommonInstallLoadEnd::Applied);
    EXPECT_TRUE(module.StructureLoaded());
    EXPECT_EQ(module.CommonInstallCategoryTable.RecordCount(), 25);
    EXPECT_EQ(AttributeRows(module), kSeedCommonInstallAttributeRows);
    // Each request of a load adds its row once its answer is applied or dropped.
    EXPECT_EQ(log_.Count(), 2u);
    // Read from the live settings object, since the module has not been freed and its settings are
    // not yet written out.
    for (const char* name : {kCategories, kAttributes})
        EXPECT_EQ(Data().GetSettings()->ReadString(std::string(name) + "Crc", ""), FileCrc(CacheFile(name))) << name;
    // Loaded: a late answer changes nothing either.
    EXPECT_EQ(module.FinishCommonInstallLoad(*earlier), TCommonInstallLoadEnd::Dropped);
    EXPECT_EQ(AttributeRows(module), kSeedCommonInstallAttributeRows);
}

// ---- Product tables

TEST_F(DataAbstractDataTest, LoadProductFillsTheSixTablesInAtMostThreeRequestsEveryTime) {
    // Not logged in yet: the first request logs in first.
    TDataAbstractData& module = Module();
    // 1001 comes twice to show that a product is not remembered: the second load sends the same
    // three requests. The last document request fetches the document behind the current link, so
    // the unknown product 424242, which has no links, makes do with two.
    const struct {
        std::int32_t Product;
        int Accessories, AccessoryOf, Features, Documents;
        std::vector<std::string> Services;
    } cases[] = {
        {1001, 2, 0, 4, 3, {"hvProductDAServices", "hvDocumentDAServices", "hvDocumentDAServices"}},
        {1001, 2, 0, 4, 3, {"hvProductDAServices", "hvDocumentDAServices", "hvDocumentDAServices"}},
        {1003, 0, 2, 1, 1, {"hvProductDAServices", "hvDocumentDAServices", "hvDocumentDAServices"}},
        {424242, 0, 0, 0, 0, {"hvProductDAServices", "hvDocumentDAServices"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Product);
        ClearCalls();
        module.LoadProduct(c.Product);
        EXPECT_EQ(DataServicesAsked(), c.Services);
        IDAStronglyTypedDataTable* tables[] = {&module.GetProductAccessories(),  &module.GetAccessoryProducts(),
                                               &module.GetProductVehicleNotes(), &module.GetProductFeatureValues(),
                                               &module.GetProductDocuments(),    &module.GetDocuments()};
        // A table without rows must still be open, so that an unknown product reads as empty and
        // not as not loaded.
        for (IDAStronglyTypedDataTable* table : tables)
            EXPECT_TRUE(table->GetActive()) << table->GetDataTable().Name();
        EXPECT_EQ(module.GetProductAccessories().GetRecordCount(), c.Accessories);
        EXPECT_EQ(module.GetProductAccessories().IsEmpty(), c.Accessories == 0);
        EXPECT_EQ(module.GetAccessoryProducts().GetRecordCount(), c.AccessoryOf);
        EXPECT_EQ(module.GetProductFeatureValues().GetRecordCount(), c.Features);
        EXPECT_EQ(module.GetProductDocuments().GetRecordCount(), c.Documents);
        // The document behind the current link.
        if (c.Documents > 0) {
            ASSERT_EQ(module.GetDocuments().GetRecordCount(), 1);
            EXPECT_EQ(module.GetDocuments().GetDocumentIdValue(), module.GetProductDocuments().GetDocumentIdValue());
        }
        // Rows of the product loaded before must not remain. With no rows, as for 424242, the loop
        // checks nothing.
        for (module.GetProductFeatureValues().First(); !module.GetProductFeatureValues().GetEOF();
             module.GetProductFeatureValues().Next())
            EXPECT_EQ(module.GetProductFeatureValues().GetProductIdValue(), c.Product);
    }
}

// ---- Requests: the session and the method-call log

TEST_F(DataAbstractDataTest, EveryAnsweredRequestAddsOneTopRowOfServiceOperationBytesAndMilliseconds) {
    TDataAbstractData& module = Module();
    // Logs in ahead of time, so that the login's own calls are gone from both logs when they are
    // cleared below.
    Data().GetSessionManager()->GetSessionID();
    log_.Clear();
    ClearCalls();
    module.LoadProduct(1001);
    const auto requests = Dispatcher().RequestLog();
    ASSERT_EQ(requests.size(), 3u);
    ASSERT_EQ(log_.Count(), 3u);
    // Newest first.
    for (std::size_t i = 0; i < 3; ++i) {
        // The requests are in order of arrival and the rows run the other way: request 0 belongs
        // to row 2, request 2 to row 0.
        const TMethodCallRow& row = log_.Row(2 - i);
        EXPECT_EQ(row.Method, requests[i].InterfaceName + ":GetData");
        ASSERT_TRUE(row.Size && row.Milliseconds);
        // The row's size adds the reply to the request, so it must be larger than the request
        // alone.
        EXPECT_GT(*row.Size, static_cast<std::int64_t>(requests[i].RequestSize)); // request and reply
        EXPECT_GE(*row.Milliseconds, 0);
    }
    // The name and size of the call in progress are cleared once its row is written, so they
    // cannot leak into the next one.
    EXPECT_TRUE(module.CallName().empty());
    EXPECT_EQ(module.RequestSize(), 0);

    // A request that gets no answer adds no row.
    StopServer();
    EXPECT_THROW(module.LoadProduct(1001), std::exception);
    EXPECT_EQ(log_.Count(), 3u);
}

TEST_F(DataAbstractDataTest, AnExpiredSessionCostsOneReLoginAndOneRepeat) {
    TDataAbstractData& module = Module();
    const std::string session = Data().GetSessionManager()->GetSessionID();
    // Expires the session on the server alone. The client still holds its id and finds out from
    // the first refused request.
    Sessions().ExpireAll();
    ClearCalls();
    module.LoadProduct(1001);
    // A product load normally takes three requests. Here the first GetData is refused, ReLogin
    // revives the session and the same GetData is repeated; the other two then go straight
    // through, which makes five.
    EXPECT_EQ(ReceivedOperations(), (std::vector<std::string>{"GetData", "ReLogin", "GetData", "GetData", "GetData"}));
    EXPECT_EQ(module.GetProductAccessories().GetRecordCount(), 2);
    // Every request went under the one session, revived in place.
    for (const auto& entry : Dispatcher().RequestLog()) {
        // ReLogin is in the log as well but is not a data request, so it is passed over.
        if (entry.MessageName == "GetData") {
            EXPECT_EQ(entry.ClientID, StringToGUID(session));
        }
    }
    EXPECT_EQ(Data().GetSessionManager()->GetSessionID(), session);
}

TEST_F(DataAbstractDataTest, TheSessionIdBecomesTheClientIdOfEveryRequest) {
    TDataAbstractData& module = Module();
    ThvSessionManager& session = *Data().GetSessionManager();
    const std::string id = session.GetSessionID();
    // Run by hand here, without sending anything: it copies the session id into the message and
    // the server's address into the channel.
    module.PrepareRemoteCall();
    EXPECT_EQ(module.BinMessage->ClientID(), StringToGUID(id));
    EXPECT_EQ(module.HttpChannel->TargetURL(), session.Location());

    // The cases run in order on one message. The first sets the client id, accepting an id without
    // braces and in lower case; the other two must leave that id in place, so the same GUID is
    // expected three times.
    const struct {
        const char* Name;
        std::string SessionId;
        bool Raises;
        TGUID Expected;
    } cases[] = {
        {"without braces", "0a1b2c3d-0000-4000-8000-00000000abcd", false,
         StringToGUID("{0A1B2C3D-0000-4000-8000-00000000ABCD}")},
        {"empty: the earlier client id stays", "", false, StringToGUID("{0A1B2C3D-0000-4000-8000-00000000ABCD}")},
        {"not a GUID", "session-1", true, StringToGUID("{0A1B2C3D-0000-4000-8000-00000000ABCD}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        session.LoginResult()->SessionId = c.SessionId;
        // The conversion fails before the client id is assigned, so the check below still finds
        // the earlier one.
        if (c.Raises)
            EXPECT_THROW(module.PrepareRemoteCall(), EConvertError);
        else
            module.PrepareRemoteCall();
        EXPECT_EQ(module.BinMessage->ClientID(), c.Expected);
    }
    // Nothing is sent under a session id that is no GUID.
    ClearCalls();
    // The session id is still "session-1" from the last case. The error comes up while the call is
    // prepared, so the request log stays empty.
    EXPECT_THROW(module.LoadProduct(1001), EConvertError);
    EXPECT_TRUE(Dispatcher().RequestLog().empty());
}

TEST_F(DataAbstractDataTest, TheTablesCarryTheirRulesLinksAndDataSources) {
    TDataAbstractData& module = Module();
    // One row for each table of the module, with its data source and the master it follows. A null
    // master means that the table stands alone or heads a chain, as HorizontalCategoryTable does
    // for groups and, through them, columns, rows and cells.
    const struct {
        TDAMemDataTable& Table;
        const TDADataSource& Source;
        const char* SourceName;
        TDAMemDataTable* Master;
    } tables[] = {
        {module.CommonInstallCategoryTable, module.CommonInstallCategorySource, "CommonInstallCategorySource", nullptr},
        {module.CommonInstallAttributeTable, module.CommonInstallAttributeSource, "CommonInstallAttributeSource",
         &module.CommonInstallCategoryTable},
        {module.HorizontalCategoryTable, module.HorizontalCategorySource, "HorizontalCategorySource", nullptr},
        {module.HorizontalGroupTable, module.HorizontalGroupSource, "HorizontalGroupSource",
         &module.HorizontalCategoryTable},
        {module.HorizontalColumnTable, module.HorizontalColumnSource, "HorizontalColumnSource",
         &module.HorizontalGroupTable},
        {module.HorizontalRowTable, module.HorizontalRowSource, "HorizontalRowSource", &module.HorizontalGroupTable},
        {module.HorizontalCellTable, module.HorizontalCellSource, "HorizontalCellSource", &module.HorizontalGroupTable},
        {module.ProductVehicleNotesTable, module.ProductVehicleNotesSource, "ProductVehicleNotesSource", nullptr},
        {module.ProductFeatureValuesTable, module.ProductFeatureValuesSource, "ProductFeatureValuesSource", nullptr},
        {module.ProductDocumentDetailsTable, module.ProductDocumentDetailsSource, "ProductDocumentDetailsSource",
         &module.ProductDocumentsTable},
        {module.ProductDocumentsTable, module.ProductDocumentsSource, "ProductDocumentsSource", nullptr},
        {module.AccessoryProductsTable, module.AccessoryProductsSource, "AccessoryProductsSource", nullptr},
        {module.ProductAccessoriesTable, module.ProductAccessoriesSource, "ProductAccessoriesSource", nullptr},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.Table.Name());
        EXPECT_EQ(t.Source.Name(), t.SourceName);
        EXPECT_EQ(t.Source.DataSet(), &t.Table);
        EXPECT_EQ(t.Table.MasterTable(), t.Master);
        // The rules are looked up by the table's logical name. Matching ids show that the right
        // rules are named, and the interface query shows that the rules object is really attached
        // to the table.
        const auto* rules = uClientBusinessLogic::FindClientRules(t.Table.LogicalName());
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(t.Table.BusinessRulesID(), rules->RulesId);
        EXPECT_NE(t.Table.QueryInterface(rules->InterfaceId), nullptr);
    }
    // This option makes a master bring its details along in its own request. ProductDocumentsTable
    // is a master too but is not in this list; LoadProduct gets its document with a separate
    // request.
    for (TDAMemDataTable* master :
         {&module.CommonInstallCategoryTable, &module.HorizontalCategoryTable, &module.HorizontalGroupTable})
        EXPECT_TRUE(master->MasterOptions() & moAllInOneFetch) << master->Name();
    EXPECT_TRUE(module.HorizontalCellTable.ParamByName("GroupId").IsNull());
    EXPECT_TRUE(module.CommonInstallAttributeTable.ControlsDisabled());
    EXPECT_EQ(module.BinMessage->Envelopes().Count(), 1);

    // A tabular group's columns, rows and cells come with the categories and
    // groups in one request.
    ClearCalls();
    // Opening the top table is enough: the linked groups, columns, rows and cells are opened with
    // it.
    module.HorizontalCategoryTable.Open();
    EXPECT_EQ(DataRequests(), 1);
    ASSERT_TRUE(module.HorizontalGroupTable.Active());
    // Moving to group 12 makes the detail tables show that group's rows. The request count is
    // checked again afterwards, since a detail fetched on the move would raise it to 2.
    ASSERT_TRUE(module.HorizontalGroupTable.Locate("GroupId", std::int32_t{12}));
    EXPECT_EQ(module.HorizontalColumnTable.RecordCount(), 3);
    EXPECT_EQ(module.HorizontalCellTable.RecordCount(), 6);
    EXPECT_EQ(DataRequests(), 1);
}

} // namespace
} // namespace torvane::test
