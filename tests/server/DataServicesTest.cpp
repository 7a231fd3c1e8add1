// The stand-in's three data services through the remote data adapter over
// HTTP: an all-in-one master with its details and a fill of several tables
// in one request each, rows that match the content schemas, the session
// (the message's client id) checked on every call, and crafted requests
// refused with a fault while the server keeps serving.
#include <gtest/gtest.h>

#include "content/tables/ContentTableRules.h"
#include "content/tables/ContentTableSchemas.h"
#include "platform/data/DAMemDataTable.h"
#include "platform/data/DARemoteDataAdapter.h"
#include "platform/data/DataAbstract_Intf.h"
#include "platform/remoting/transport/ROHTTPChannel.h"
#include "remote/users/hvUsers_Intf.h"
#include "server/DataServices.h"
#include "tests/server/ServerTestSupport.h"

namespace torvane::test {
namespace {

// The seed's common-install rows: each leaf's attributes, and each root's,
// gathered from the leaves below it.
constexpr int kSeedCommonInstallAttributeRows = 421;

// Builds a client table from its content schema, as the program's own field definitions describe
// it. logicalName must have a schema, since it is dereferenced at once. The table gets the
// adapter's address, so the adapter has to outlive it; the tests declare the adapter first for
// that reason.
std::unique_ptr<TDAMemDataTable> MakeTable(const std::string& logicalName, TDARemoteDataAdapter& adapter) {
    const TContentTableSchema* schema = FindContentTableSchema(logicalName);
    EXPECT_NE(schema, nullptr) << logicalName;
    auto table = std::make_unique<TDAMemDataTable>(schema->ComponentName, logicalName);
    table->SetFieldDefs(schema->FieldDefs());
    table->SetRemoteDataAdapter(&adapter);
    return table;
}

// Runs the data services on a server of its own with a real session store. The session travels as
// the client id of message_, which the adapters and proxies share, so changing it there changes it
// for all of them.
class DataServices : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContentTableRules();
        sessions_ = std::make_shared<server::TServerSessions>();
        server::RegisterDataServices(server_.Dispatcher(), sessions_);
        session_ = sessions_->Open({}).Id;
        channel_ = std::make_shared<TROHTTPChannel>();
        channel_->SetTargetURL(server_.Http().ServiceURL());
        message_ = MakeClientMessage(TROMessageFormat::Binary, TTestServer::Password());
        message_->SetClientID(StringToGUID(session_));
        // Requests() counts what the server logged since the last clearing, so each test starts
        // from zero.
        server_.Dispatcher().ClearRequestLog();
    }

    TDARemoteDataAdapter Adapter(const std::string& service) { return {service, message_, channel_}; }
    size_t Requests() { return server_.Dispatcher().RequestLog().size(); }

    TTestServer server_;
    std::shared_ptr<server::TServerSessions> sessions_;
    std::string session_;
    std::shared_ptr<TROHTTPChannel> channel_;
    IROMessage message_;
};

TEST_F(DataServices, AnAllInOneMasterBringsItsDetailsInOneRequest) {
    TDARemoteDataAdapter adapter = Adapter(server::kStructureDataServiceName);
    auto categories = MakeTable("CommonInstallCategories", adapter);
    auto attributes = MakeTable("CommonInstallAttributes", adapter);
    // Opening the master has to open its linked detail as well, and the second option puts the
    // detail's rows into the master's request. The detail is never opened by hand here.
    categories->SetMasterOptions(moCascadeOpenClose | moAllInOneFetch);
    attributes->SetMasterTable(categories.get());
    attributes->SetMasterFields("CategoryId");
    attributes->SetDetailFields("CategoryId");

    int before = 0;
    // Counts the calls on the client side too, so that one request is confirmed from both ends.
    adapter.OnBeforeGetDataCall = [&] { ++before; };
    categories->Open();
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(before, 1);
    ASSERT_TRUE(attributes->Active());
    EXPECT_EQ(categories->RecordCount(), 25);

    // Every attribute of every category came along: moving the master asks
    // nothing more.
    int attributeRows = 0;
    // The detail shows only the rows of the master's current record, so the counts add up to the
    // whole table. If the detail ignored its master, the sum would be 25 x 421 = 10525.
    for (categories->First(); !categories->Eof(); categories->Next())
        attributeRows += attributes->RecordCount();
    EXPECT_EQ(attributeRows, kSeedCommonInstallAttributeRows);
    EXPECT_EQ(Requests(), 1u);
    const auto log = server_.Dispatcher().RequestLog();
    EXPECT_EQ(log[0].InterfaceName, "hvStructureDAServices");
    EXPECT_EQ(log[0].MessageName, "GetData");
}

TEST_F(DataServices, ATabularGroupBringsColumnsRowsAndCellsOfEveryGroup) {
    TDARemoteDataAdapter adapter = Adapter(server::kStructureDataServiceName);
    auto groups = MakeTable("HorizontalGroups", adapter);
    auto columns = MakeTable("HorizontalColumns", adapter);
    auto cells = MakeTable("HorizontalCells", adapter);
    groups->SetMasterOptions(moCascadeOpenClose | moAllInOneFetch);
    columns->SetMasterTable(groups.get());
    columns->SetMasterFields("GroupId");
    columns->SetDetailFields("GroupId");
    // The columns are tied to the group by matching fields, the cells by a parameter. The
    // parameter has to exist under the name given in the master fields, as the mapping fills it
    // from there.
    cells->Params().Add("GroupId");
    cells->SetMasterTable(groups.get());
    cells->SetMasterMappingMode(mmParams);
    cells->SetMasterFields("GroupId");
    cells->SetDetailFields("GroupId");

    groups->Open();
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(groups->RecordCount(), 3);
    // Moves the master to group 12, after which both details must show that group's rows. The
    // request count stays at 1, so the cells came with the first fetch although they are mapped by
    // parameter.
    ASSERT_TRUE(groups->Locate("GroupId", std::int32_t{12}));
    EXPECT_EQ(columns->RecordCount(), 3);
    EXPECT_EQ(cells->RecordCount(), 6); // 3 columns x 2 rows
    EXPECT_EQ(Requests(), 1u);
}

TEST_F(DataServices, AFillOfSeveralTablesIsOneRequestAndAProductWithoutAccessoriesOpensEmpty) {
    TDARemoteDataAdapter adapter = Adapter(server::kProductDataServiceName);
    auto accessories = MakeTable("ProductAccessories", adapter);
    auto accessoryOf = MakeTable("AccessoryProducts", adapter);
    auto notes = MakeTable("ProductVehicleNotes", adapter);
    auto features = MakeTable("ProductFeatureValues", adapter);
    // The parameters are created once here and given new values in each round below. The features
    // table takes its product through a dynamic where clause instead, so one fill mixes both ways
    // of filtering.
    accessories->Params().Add("ProductId");
    accessoryOf->Params().Add("AccessoryId");
    notes->Params().Add("ProductId");

    // 1001 has accessories but is none itself, 1003 is the reverse, and 424242 has no rows in the
    // counted tables.
    const struct {
        std::int32_t Product;
        int Accessories, AccessoryOf, Features;
    } cases[] = {{1001, 2, 0, 4}, {1003, 0, 2, 1}, {424242, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Product);
        // Closed first, so that Active() after the fill speaks for this round and not for the one
        // before.
        for (auto* t : {accessories.get(), accessoryOf.get(), notes.get(), features.get()})
            t->Close();
        accessories->ParamByName("ProductId").SetValue(c.Product);
        accessoryOf->ParamByName("AccessoryId").SetValue(c.Product);
        notes->ParamByName("ProductId").SetValue(c.Product);
        features->DynamicWhere().SetExpression({"ProductId", c.Product});
        // Without clearing, the log would hold 1, 2 and then 3 requests over the three rounds.
        server_.Dispatcher().ClearRequestLog();
        adapter.Fill({accessories.get(), accessoryOf.get(), notes.get(), features.get()});
        EXPECT_EQ(Requests(), 1u);
        // An empty result must still open its table. For the notes this is the only check; their
        // row count is not fixed here.
        for (auto* t : {accessories.get(), accessoryOf.get(), notes.get(), features.get()})
            EXPECT_TRUE(t->Active()) << t->LogicalName();
        EXPECT_EQ(accessories->RecordCount(), c.Accessories);
        EXPECT_EQ(accessoryOf->RecordCount(), c.AccessoryOf);
        EXPECT_EQ(features->RecordCount(), c.Features);
        if (c.Accessories == 0) {
            EXPECT_TRUE(accessories->IsEmpty());
        }
    }
}

TEST_F(DataServices, ProductDocumentsCarryTheChecksumOfTheirFile) {
    TDARemoteDataAdapter adapter = Adapter(server::kDocumentDataServiceName);
    auto documents = MakeTable("ProductDocuments", adapter);
    auto details = MakeTable("Documents2", adapter);
    details->SetMasterTable(documents.get());
    details->SetMasterFields("DocumentId");
    details->SetDetailFields("DocumentId");
    documents->DynamicWhere().SetExpression({"ProductId", 1001});
    // Only the master is named in the fill; the detail is expected to open through its link. It
    // then shows one row, that of the current document, although the product has three.
    adapter.Fill({documents.get()});
    EXPECT_EQ(documents->RecordCount(), 3);
    ASSERT_TRUE(details->Active());
    ASSERT_EQ(details->RecordCount(), 1);
    const int checksum = details->FieldDefs().FieldIndex("FileChecksum");
    EXPECT_NE(details->GetLargeInt(checksum), 0);
    EXPECT_TRUE(details->GetIsNull(details->FieldDefs().FieldIndex("LocalFilePath"))); // calculated: never sent
}

// A raw GetData request of the data service, as a crafted client would send.
class CraftedDataRequests : public DataServices {
protected:
    // Sends the request array as it stands through a bare proxy, without the adapter or a client
    // schema, so nothing on this side corrects or rejects it. Faults pass through to the caller.
    std::unique_ptr<daTableDataArray> Send(const std::string& service, daTableRequestArray& tables) {
        TdaDataService_Proxy proxy(message_, channel_);
        proxy.SetInterfaceName(service);
        std::unique_ptr<daTableDataArray> data;
        proxy.GetData(&tables, data);
        return data;
    }
    static std::unique_ptr<daTableRequest> Table(const std::string& name) {
        auto t = std::make_unique<daTableRequest>();
        t->LogicalName = name;
        // A master is named by its position in the request array, so -1 stands for none; 0 would
        // mean the first table.
        t->MasterIndex = -1;
        return t;
    }
};

TEST_F(CraftedDataRequests, AreRefusedWithAFaultNamingWhatWasRefused) {
    struct Case {
        const char* Name;
        const char* Service;
        // Fills the array for one case. The fault must contain Expected, so a refusal for a
        // different reason fails the case.
        std::function<void(daTableRequestArray&)> Build;
        const char* Expected;
    };
    const Case cases[] = {
        {"unknown table", "hvStructureDAServices", [](daTableRequestArray& a) { a.Add(Table("users")); }, "users"},
        {"another service's table", "hvStructureDAServices", [](daTableRequestArray& a) { a.Add(Table("Documents2")); },
         "not served"},
        {"where on a field outside the schema", "hvStructureDAServices",
         [](daTableRequestArray& a) {
             // The condition's field name is SQL text that ends in a real field name. It has to be
             // compared whole with the schema's names, so containing a known one is not enough.
             auto t = Table("CommonInstallCategories");
             auto c = std::make_unique<daCondition>();
             c->FieldName = "1=1 OR CategoryId";
             t->GetConditions()->Add(std::move(c));
             a.Add(std::move(t));
         },
         "not a field"},
        {"an integer for a text field", "hvStructureDAServices",
         [](daTableRequestArray& a) {
             auto t = Table("CommonInstallCategories");
             auto p = std::make_unique<daParam>();
             p->Name = "Caption";
             t->GetParams()->Add(std::move(p));
             a.Add(std::move(t));
         },
         "not an integer field"},
        {"a master after its detail", "hvStructureDAServices",
         [](daTableRequestArray& a) {
             auto t = Table("CommonInstallAttributes");
             // The array holds this one table, so index 0 points at the table itself and not at a
             // master placed before it.
             t->MasterIndex = 0;
             t->MasterField = t->DetailField = "CategoryId";
             a.Add(std::move(t));
         },
         "master"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        daTableRequestArray tables;
        c.Build(tables);
        try {
            Send(c.Service, tables);
            ADD_FAILURE() << "no fault";
        } catch (const EDADataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
    }
    // The server keeps serving.
    daTableRequestArray good;
    // Sent over the same message and channel as the refused requests, so it also shows that those
    // left the session usable.
    good.Add(Table("HorizontalCategories"));
    const auto data = Send("hvStructureDAServices", good);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Count(), 1);
}

TEST_F(CraftedDataRequests, AnUnknownSessionIsRefusedOnEveryOperation) {
    // A well-formed id that was never opened in sessions_, put in place of the fixture's own.
    message_->SetClientID(StringToGUID("{11111111-2222-3333-4444-555555555555}"));
    daTableRequestArray tables;
    tables.Add(Table("HorizontalCategories"));
    EXPECT_THROW(Send("hvStructureDAServices", tables), hvInvalidSession);
    // A second service and an operation without a handler: the unknown session must be reported
    // first here as well.
    TdaDataService_Proxy proxy(message_, channel_);
    proxy.SetInterfaceName("hvProductDAServices");
    EXPECT_THROW(proxy.GetSchema(""), hvInvalidSession);

    // The proxy already exists, but it shares message_, so its next call carries the valid session
    // and gets as far as the "not supported" answer.
    message_->SetClientID(StringToGUID(session_));
    try {
        proxy.GetSchema("");
        ADD_FAILURE() << "no fault";
    } catch (const EROException& e) {
        EXPECT_NE(std::string(e.what()).find("not supported by this server"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace torvane::test
