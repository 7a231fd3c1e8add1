/*
 * Sets up the content tables with their schemas, links, rules and remote adapters, and loads two
 * kinds of data through them. The common-install structure goes through three steps: Begin copies
 * what the load needs out of the module, Run reads the cache or fetches using that copy alone, and
 * Finish puts the rows into the module's tables and updates the settings. Product data is fetched
 * straight into the tables by LoadProduct. Calls on the module's own channel take the session and
 * address from PrepareRemoteCall, and their size and duration go to the application's method-call
 * log.
 */
#include "dmDataAbstract.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/core/AppFolders.h"
#include "app/core/dmApplication.h"
#include "content/tables/ContentTableRules.h"
#include "content/tables/ContentTableSchemas.h"
#include "platform/data/DATableFile.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/uServerWideEncryption.h"
#include "utils/CRC32.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

// These names serve as the table name inside the cache file, as the file name and as the settings
// prefix: CommonInstallCategories gives CommonInstallCategories.dat and the setting
// CommonInstallCategoriesCrc. After a change the existing caches are no longer found.
constexpr const char* kCategoriesName = "CommonInstallCategories";
constexpr const char* kAttributesName = "CommonInstallAttributes";
constexpr const char* kStructureDateSetting = "CommonInstallStructureDate";

// A detail that follows its master's current row through the master's data
// source: by where clause on the detail field, or by its parameter of that
// name.
void LinkDetail(TDAMemDataTable& detail, const TDADataSource& master, const std::string& field,
                TDAMasterMappingMode mapping = mmWhere) {
    // In parameter mode the detail is selected by a parameter named like the field, so that
    // parameter is added before the link is made.
    if (mapping == mmParams)
        detail.Params().Add(field);
    detail.SetMasterTable(master.DataSet());
    detail.SetMasterFields(field);
    detail.SetDetailFields(field);
    detail.SetMasterMappingMode(mapping);
}

} // namespace

namespace {

std::atomic<bool> ContentDataRegistered{false};

} // namespace

// Null until the application data exists and the content feature is registered, so callers must
// test the result.
TDataAbstractData* ContentData() {
    if (!ApplicationData || !ContentDataRegistered)
        return nullptr;
    return &ApplicationData->FeatureState<TDataAbstractData>();
}

void RegisterContentData() {
    // The module's tables need their rules classes (registering twice
    // changes nothing).
    RegisterContentTableRules();
    ContentDataRegistered = true;
}

void UnregisterContentData() { ContentDataRegistered = false; }

// SetUpTables has to run first: DataModuleCreate looks up the GroupId parameter of the cell table,
// which is added there by LinkDetail.
TDataAbstractData::TDataAbstractData(TApplicationData& owner) : owner_(owner) {
    SetUpTables();
    DataModuleCreate();
}

TDataAbstractData::~TDataAbstractData() {
    // The flag goes up before anything else so that LogRemoteCall stops using the owner. The
    // handlers capture this module or the session manager, so they are detached before the members
    // are destroyed.
    FDestroying = true;
    BinMessage->OnInitializeMessage = nullptr;
    BinMessage->OnWriteToStream = nullptr;
    BinMessage->OnReadFromStream = nullptr;
    HttpChannel->OnFailure = nullptr;
    HttpChannel->OnLoginNeeded = nullptr;
}

// What the module's form holds before its creation event runs: each table's
// schema and adapter, the links, the parameters and the handlers.
void TDataAbstractData::SetUpTables() {
    const std::pair<TDAMemDataTable*, TDARemoteDataAdapter*> tables[] = {
        {&CommonInstallCategoryTable, &StructureAdapter}, {&CommonInstallAttributeTable, &StructureAdapter},
        {&HorizontalCategoryTable, &StructureAdapter},    {&HorizontalGroupTable, &StructureAdapter},
        {&HorizontalColumnTable, &StructureAdapter},      {&HorizontalRowTable, &StructureAdapter},
        {&HorizontalCellTable, &StructureAdapter},        {&ProductVehicleNotesTable, &ProductsAdapter},
        {&ProductFeatureValuesTable, &ProductsAdapter},   {&ProductDocumentDetailsTable, &DocumentsAdapter},
        {&ProductDocumentsTable, &DocumentsAdapter},      {&AccessoryProductsTable, &ProductsAdapter},
        {&ProductAccessoriesTable, &ProductsAdapter},
    };
    for (const auto& [table, adapter] : tables) {
        const TContentTableSchema* schema = FindContentTableSchema(table->LogicalName());
        // A table without a schema ends the construction with an exception, so a new table needs a
        // schema under its logical name as well as a row in the list above.
        if (!schema)
            throw EDAException(Format("No schema describes table %s", table->LogicalName().c_str()));
        table->SetFieldDefs(schema->FieldDefs());
        table->IndexDefs() = schema->Indexes;
        table->SetRemoteDataAdapter(adapter);
    }

    CommonInstallCategoryTable.SetMasterOptions(CommonInstallCategoryTable.MasterOptions() | moAllInOneFetch);
    LinkDetail(CommonInstallAttributeTable, CommonInstallCategorySource, "CategoryId");
    LinkDetail(HorizontalGroupTable, HorizontalCategorySource, "CategoryId");
    LinkDetail(HorizontalColumnTable, HorizontalGroupSource, "GroupId");
    LinkDetail(HorizontalRowTable, HorizontalGroupSource, "GroupId");
    LinkDetail(HorizontalCellTable, HorizontalGroupSource, "GroupId", mmParams);
    ProductVehicleNotesTable.Params().Add("ProductId");
    AccessoryProductsTable.Params().Add("AccessoryId");
    ProductAccessoriesTable.Params().Add("ProductId");
    LinkDetail(ProductDocumentDetailsTable, ProductDocumentsSource, "DocumentId");
    ProductDocumentDetailsTable.SetDetailOptions(dtCascadeOpenClose | dtAutoFetch | dtIncludeInAllInOneFetch);

    // The hooks run just before a request, so it carries the session and address valid at that
    // moment and not those from when the module was built.
    StructureAdapter.OnBeforeGetDataCall = [this] { PrepareRemoteCall(); };
    StructureAdapter.OnBeforeUpdateDataCall = [this] { PrepareRemoteCall(); };
    ProductsAdapter.OnBeforeGetDataCall = [this] { PrepareRemoteCall(); };
    DocumentsAdapter.OnBeforeGetDataCall = [this] { PrepareRemoteCall(); };

    BinMessage->OnInitializeMessage = [this](TROMessage&, const std::string& interfaceName,
                                             const std::string& messageName) {
        BinMessageInitializeMessage(interfaceName, messageName);
    };
    BinMessage->OnWriteToStream = [this](TROMessage&, std::span<const std::uint8_t> stream) {
        BinMessageWriteToStream(stream);
    };
    BinMessage->OnReadFromStream = [this](TROMessage&, std::span<const std::uint8_t> stream) {
        BinMessageReadFromStream(stream);
    };
}

void TDataAbstractData::DataModuleCreate() {
    // A lost session is the session manager's to mend: it logs in again and
    // has the channel repeat the request.
    ThvSessionManager* session = owner_.GetSessionManager();
    // The handler captures the session manager and not this module; a lost login and a failed
    // channel are treated alike.
    const TROChannelFailureEvent handleFailure = [session](TROTransportChannel& sender, const std::exception& error,
                                                           bool& retry) {
        session->HandleChannelFailure(sender, error, retry);
    };
    HttpChannel->OnFailure = handleFailure;
    HttpChannel->OnLoginNeeded = handleFailure;

    for (TDAMemDataTable* table :
         {&CommonInstallCategoryTable, &CommonInstallAttributeTable, &HorizontalCategoryTable, &HorizontalGroupTable,
          &HorizontalColumnTable, &HorizontalRowTable, &HorizontalCellTable, &ProductVehicleNotesTable,
          &ProductFeatureValuesTable, &ProductDocumentDetailsTable, &ProductDocumentsTable, &AccessoryProductsTable,
          &ProductAccessoriesTable}) {
        const uClientBusinessLogic::TClientRulesEntry* rules =
            uClientBusinessLogic::FindClientRules(table->LogicalName());
        // The rules come from RegisterContentTableRules, so that must have run before the module
        // is first created, or the constructor raises here.
        if (!rules)
            throw EDAInvalidRulesID(Format("No client rules are known for table %s", table->LogicalName().c_str()));
        table->SetBusinessRulesID(rules->RulesId);
    }

    HorizontalCategoryTable.SetMasterOptions(HorizontalCategoryTable.MasterOptions() | moAllInOneFetch);
    HorizontalGroupTable.SetMasterOptions(HorizontalGroupTable.MasterOptions() | moAllInOneFetch);
    HorizontalCellTable.ParamByName("GroupId").Clear();
    // No control ever follows the attributes of the current category.
    CommonInstallAttributeTable.DisableControls();

    // BeginCommonInstallLoad reads this password back from the envelope, so that the separate
    // channel of a structure load encrypts with the same one.
    EncryptionEnvelope->SetPassword(GetServerWidePassword());
    BinMessage->Envelopes().Add().Envelope = EncryptionEnvelope;
}

// ---- Requests and the method-call log

void TDataAbstractData::PrepareRemoteCall() {
    ThvSessionManager* session = owner_.GetSessionManager();
    // The session first: a login it starts may set the location.
    const bool hasSession = !session->GetSessionID().empty();
    HttpChannel->SetTargetURL(session->Location());
    // Without a session the address is still set, but the message keeps the client ID it had.
    if (!hasSession)
        return;
    BinMessage->SetClientID(StringToGUID(AddBraces(session->GetSessionID())));
}

void TDataAbstractData::BinMessageInitializeMessage(const std::string& InterfaceName, const std::string& MessageName) {
    // Starts the record of one call. FCallStart holds the start tick until the reply arrives, when
    // BinMessageReadFromStream turns it into the duration.
    FCallName = InterfaceName + ":" + MessageName;
    FCallStart = GetTickCount32();
}

void TDataAbstractData::BinMessageWriteToStream(std::span<const std::uint8_t> Stream) {
    // Assigned, not added, so a request that is written again does not count twice; the size of
    // the reply is added later.
    FRequestSize = static_cast<std::int32_t>(Stream.size());
}

void TDataAbstractData::BinMessageReadFromStream(std::span<const std::uint8_t> Stream) {
    // An empty name means no call is open, for instance because its reply was already logged. A
    // request of 300 bytes with a reply of 1700 is logged as one call of 2000.
    if (FCallName.empty())
        return;
    FCallStart = GetTickCount32() - FCallStart; // wraps with the counter
    FRequestSize += static_cast<std::int32_t>(Stream.size());
    LogRemoteCall(FCallName, FRequestSize, static_cast<std::int32_t>(FCallStart));
    FCallName.clear();
    FRequestSize = 0;
    FCallStart = 0;
}

void TDataAbstractData::LogRemoteCall(const std::string& Method, std::int32_t Size, std::int32_t Duration) {
    if (FDestroying)
        return;
    owner_.LogMethodCall(Method, Size, Duration);
}

// ---- Common-install structure and its cache

namespace {

// Numbers the structure loads from 1 upwards. FinishCommonInstallLoad compares a load's number
// with the module's latest to recognise one that was overtaken.
std::atomic<std::uint64_t> LastCommonInstallLoad{0};

// The rows of a cached table when its file is there, matches the CRC the
// settings hold and is this table's; none otherwise. A file that cannot be
// read raises.
std::optional<TDARowStore> ReadCachedRows(const std::string& fileName, const std::string& expectedCrc,
                                          const std::string& tableName, const TDAFieldDefs& fields) {
    std::error_code error;
    // With the error code overload, a missing file or one whose state cannot be read gives false
    // instead of an exception, and the caller goes on to the server.
    if (!std::filesystem::is_regular_file(fileName, error))
        return std::nullopt;
    // The checksum is taken before the file is parsed, so a file changed since it was written is
    // turned away without being read as a table.
    const std::string checksum = CRC32Text(static_cast<std::uint32_t>(GetFileCRC32(fileName)));
    if (!SameTextAscii(checksum, expectedCrc))
        return std::nullopt;
    try {
        return LoadTableFile(fileName, tableName, fields);
    } catch (const EDATableFileError&) {
        // Not this table's file (another layout of the table, or written
        // wrongly): as stale as a changed one, so the server's rows replace it.
        return std::nullopt;
    }
}

// Writes a cache file (the data folder is the user's alone in any case) and
// answers its CRC.
std::string WriteCacheFile(const std::string& fileName, const std::string& tableName, const TDAFieldDefs& fields,
                           const TDARowStore& rows) {
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
    SaveTableFile(fileName, tableName, fields, rows);
    std::error_code ignored;
    // A failure to narrow the permissions is ignored on purpose: the file is written by then and
    // still usable as a cache.
    std::filesystem::permissions(fileName, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 ignored);
    // The checksum is read back from the file and not computed from the rows, so it matches what
    // ReadCachedRows will compute later.
    return CRC32Text(static_cast<std::uint32_t>(GetFileCRC32(fileName)));
}

// Both tables from the server in one request, over a channel and message of
// the load's own, then the cache written from that complete fetch.
void FetchCommonInstallRows(TCommonInstallLoad& load) {
    // This channel has no failure handler, so a lost session comes out as an exception, which
    // RunCommonInstallLoad stores and FinishCommonInstallLoad passes to the session manager.
    auto channel = std::make_shared<TROHTTPChannel>();
    channel->SetTargetURL(load.TargetURL);
    auto message = std::make_shared<TROBinMessage>();
    auto envelope = std::make_shared<TROAESEncryptionEnvelope>();
    envelope->SetPassword(load.EnvelopePassword);
    message->Envelopes().Add().Envelope = envelope;
    if (load.ClientID)
        message->SetClientID(*load.ClientID);
    TCommonInstallLoad::TCall call;
    std::uint32_t start = 0;
    // The calls are collected in the load instead of being logged here, since the log belongs to
    // the module; FinishCommonInstallLoad writes them out.
    message->OnInitializeMessage = [&](TROMessage&, const std::string& interfaceName, const std::string& name) {
        call = {interfaceName + ":" + name, 0, 0};
        start = GetTickCount32();
    };
    message->OnWriteToStream = [&](TROMessage&, std::span<const std::uint8_t> stream) {
        call.Size = static_cast<std::int32_t>(stream.size());
    };
    message->OnReadFromStream = [&](TROMessage&, std::span<const std::uint8_t> stream) {
        if (call.Method.empty())
            return;
        call.Size += static_cast<std::int32_t>(stream.size());
        // Unsigned subtraction stays right across a counter wrap: a start of 4294967290 and an end
        // of 10 give 16 milliseconds.
        call.Duration = static_cast<std::int32_t>(GetTickCount32() - start); // wraps with the counter
        // The exchange leaves an empty method name behind, so a further reply without a new call
        // is not recorded a second time.
        load.Calls.push_back(std::exchange(call, {}));
    };

    TDARemoteDataAdapter adapter(kStructureDAServiceName, message, channel);
    TDAMemDataTable categories("CommonInstallCategoryTable", kCategoriesName);
    TDAMemDataTable attributes("CommonInstallAttributeTable", kAttributesName);
    categories.SetFieldDefs(load.CategoryFields);
    categories.IndexDefs() = load.CategoryIndexes;
    attributes.SetFieldDefs(load.AttributeFields);
    attributes.IndexDefs() = load.AttributeIndexes;
    categories.SetRemoteDataAdapter(&adapter);
    attributes.SetRemoteDataAdapter(&adapter);
    categories.SetMasterOptions(categories.MasterOptions() | moAllInOneFetch);
    attributes.SetMasterTable(&categories);
    attributes.SetMasterFields("CategoryId");
    attributes.SetDetailFields("CategoryId");
    attributes.SetMasterMappingMode(mmWhere);
    categories.Open();
    // The all-in-one fetch normally opens the attributes along with the categories; a second
    // request is made only when it did not.
    if (!attributes.Active())
        attributes.Open();
    // The rows are moved out of the local tables because the load has to keep them after those
    // tables are gone.
    load.Attributes = attributes.ReleaseRows();
    load.Categories = categories.ReleaseRows();
    load.WrittenCategoriesCrc =
        WriteCacheFile(load.CategoriesFile, categories.DisplayName(), load.CategoryFields, *load.Categories);
    load.WrittenAttributesCrc =
        WriteCacheFile(load.AttributesFile, attributes.DisplayName(), load.AttributeFields, *load.Attributes);
}

} // namespace

void TDataAbstractData::LoadCommonInstallStructure() {
    if (FStructureLoaded)
        return;
    const TWaitScope wait;
    // A renewed session calls for a completely new load, since the session ID and address copied
    // by the first one are out of date. The loop ends when a load is applied or dropped, or when
    // an exception leaves it.
    for (;;) {
        const std::shared_ptr<TCommonInstallLoad> load = BeginCommonInstallLoad();
        RunCommonInstallLoad(*load);
        if (FinishCommonInstallLoad(*load) != TCommonInstallLoadEnd::SessionRenewed)
            return;
    }
}

std::shared_ptr<TCommonInstallLoad> TDataAbstractData::BeginCommonInstallLoad() {
    auto load = std::make_shared<TCommonInstallLoad>();
    ThvSessionManager* session = owner_.GetSessionManager();
    // The session first: a login it starts may set the location.
    const std::string sessionId = session->GetSessionID();
    load->TargetURL = session->Location();
    if (!sessionId.empty())
        load->ClientID = StringToGUID(AddBraces(sessionId));
    load->EnvelopePassword = EncryptionEnvelope->Password();
    load->StructureDate = LoginCommonInstallsDate();
    // A later structure date at login: the server's structure changed since
    // the cache was written.
    load->CacheCurrent = !(load->StructureDate > owner_.GetSettings()->ReadFloat(kStructureDateSetting, 0));
    load->CategoriesFile = CacheFileName(kCategoriesName);
    load->AttributesFile = CacheFileName(kAttributesName);
    // The checksums and field definitions are copied now so that RunCommonInstallLoad needs
    // neither the settings nor the module's tables.
    load->CategoriesCrc = owner_.GetSettings()->ReadString(std::string(kCategoriesName) + "Crc", "");
    load->AttributesCrc = owner_.GetSettings()->ReadString(std::string(kAttributesName) + "Crc", "");
    load->CategoryFields = CommonInstallCategoryTable.FieldDefs();
    load->CategoryIndexes = CommonInstallCategoryTable.IndexDefs();
    load->AttributeFields = CommonInstallAttributeTable.FieldDefs();
    load->AttributeIndexes = CommonInstallAttributeTable.IndexDefs();
    // Taking a new number makes this the load that counts; one begun earlier and still running
    // will be dropped when it finishes.
    load->Generation = ++LastCommonInstallLoad;
    FLoadGeneration = load->Generation;
    return load;
}

void TDataAbstractData::RunCommonInstallLoad(TCommonInstallLoad& Load) noexcept {
    try {
        if (Load.CacheCurrent) {
            auto categories =
                ReadCachedRows(Load.CategoriesFile, Load.CategoriesCrc, kCategoriesName, Load.CategoryFields);
            // The cache counts only as a pair. When the categories are refused the attributes are
            // not even read, and when either is missing both come from the server, so rows of
            // different structure states are never mixed.
            auto attributes = categories ? ReadCachedRows(Load.AttributesFile, Load.AttributesCrc, kAttributesName,
                                                          Load.AttributeFields)
                                         : std::nullopt;
            if (categories && attributes) {
                Load.Categories = std::move(categories);
                Load.Attributes = std::move(attributes);
                Load.FromCache = true;
                return;
            }
        }
        FetchCommonInstallRows(Load);
    } catch (...) {
        // A failure at any point, writing the cache files included, discards both row sets, so the
        // load ends with either a complete pair or a stored exception. Nothing is thrown from
        // here, as the method is noexcept.
        Load.Categories.reset();
        Load.Attributes.reset();
        Load.Failure = std::current_exception();
    }
}

TCommonInstallLoadEnd TDataAbstractData::FinishCommonInstallLoad(TCommonInstallLoad& Load) {
    // The calls are logged before the load is judged, because they took place even if its rows are
    // then dropped.
    for (const TCommonInstallLoad::TCall& call : Load.Calls)
        LogRemoteCall(call.Method, call.Size, call.Duration);
    Load.Calls.clear();
    // This test comes before the failure is looked at, so an overtaken load, or one finishing
    // after the structure is in place, cannot raise an error.
    if (Load.Generation != FLoadGeneration || FStructureLoaded)
        return TCommonInstallLoadEnd::Dropped;
    if (Load.Failure) {
        try {
            std::rethrow_exception(Load.Failure);
        } catch (const std::exception& error) {
            // A lost session is the session manager's to mend (it renews
            // it once, not again right after).
            bool retry = false;
            owner_.GetSessionManager()->HandleChannelFailure(*HttpChannel, error, retry);
            // When the session manager declines a retry, the original exception goes on to the
            // caller unchanged.
            if (!retry)
                throw;
        }
        // The load still holds its failure, so the caller must begin a new one instead of running
        // this one again.
        return TCommonInstallLoadEnd::SessionRenewed;
    }
    if (!Load.Categories || !Load.Attributes)
        throw EDAException("The common-install structure was neither read nor fetched");
    // Both tables are closed before either takes its new rows, so the linked attributes do not
    // stay open over replaced categories.
    CommonInstallCategoryTable.Close();
    CommonInstallAttributeTable.Close();
    CommonInstallCategoryTable.LoadRows(std::move(*Load.Categories));
    CommonInstallAttributeTable.LoadRows(std::move(*Load.Attributes));
    Load.Categories.reset();
    Load.Attributes.reset();
    // Rows from the server: the tables fetch again when reopened, and the
    // settings describe the files just written.
    CommonInstallCategoryTable.SetRemoteFetchEnabled(!Load.FromCache);
    CommonInstallAttributeTable.SetRemoteFetchEnabled(!Load.FromCache);
    // The settings change only once the rows are in the tables. If a fetched load is dropped after
    // writing its files, the old checksums remain, and files that differ from them are refused and
    // fetched again next time.
    if (!Load.FromCache) {
        owner_.GetSettings()->WriteString(std::string(kCategoriesName) + "Crc", Load.WrittenCategoriesCrc);
        owner_.GetSettings()->WriteString(std::string(kAttributesName) + "Crc", Load.WrittenAttributesCrc);
        // The date is the one copied when the load began, so a structure date that a later login
        // reports as newer still makes the cache stale.
        owner_.GetSettings()->WriteFloat(kStructureDateSetting, Load.StructureDate);
    }
    FStructureLoaded = true;
    return TCommonInstallLoadEnd::Applied;
}

double TDataAbstractData::LoginCommonInstallsDate() {
    const hvStructureDates3* dates = owner_.GetSessionManager()->LoginResult()->GetStructureDates();
    return dates ? dates->CommonInstalls : 0;
}

std::string TDataAbstractData::CacheFileName(const std::string& Name) {
    // The folder must end in a slash: /data/app/ gives
    // /data/app/Structure/CommonInstallCategories.dat.
    return AppDataFolder() + "Structure/" + Name + ".dat";
}

// ---- Product tables

void TDataAbstractData::LoadProduct(std::int32_t ProductId) {
    // The six tables are closed before parameters or filters change, the document details ahead of
    // the product documents they depend on. They hold no rows until the fills below, so if a fill
    // raises, the former product's rows do not remain on show.
    GetProductAccessories().Close();
    GetAccessoryProducts().Close();
    GetProductVehicleNotes().Close();
    GetProductFeatureValues().Close();
    GetDocuments().Close();
    GetProductDocuments().Close();

    ProductAccessoriesTable.ParamByName("ProductId").SetValue(ProductId);
    // The same ID is used in the other role here: this table finds the products that the given one
    // is an accessory of.
    AccessoryProductsTable.ParamByName("AccessoryId").SetValue(ProductId);
    ProductVehicleNotesTable.ParamByName("ProductId").SetValue(ProductId);
    FilterProductDocuments(ProductId);
    FilterProductFeatureValues(ProductId);

    // One Fill per adapter groups the tables that share a service; the parameters and filters must
    // be set by now, as they select the rows.
    ProductsAdapter.Fill(
        {&ProductAccessoriesTable, &AccessoryProductsTable, &ProductVehicleNotesTable, &ProductFeatureValuesTable});
    DocumentsAdapter.Fill({&ProductDocumentsTable});
    // Opened with its master already; fetched through the link when not.
    ProductDocumentDetailsTable.Open();
}

void TDataAbstractData::FilterProductDocuments(std::int32_t ProductId) {
    // The former product's condition is removed first, so the filter names a single ProductId.
    ProductDocumentsTable.DynamicWhere().Clear();
    ProductDocumentsTable.DynamicWhere().SetExpression({"ProductId", ProductId});
}

void TDataAbstractData::FilterProductFeatureValues(std::int32_t ProductId) {
    ProductFeatureValuesTable.DynamicWhere().Clear();
    ProductFeatureValuesTable.DynamicWhere().SetExpression({"ProductId", ProductId});
}

IhvProductAccessories& TDataAbstractData::GetProductAccessories() {
    return InterfaceCast<IhvProductAccessories>(ProductAccessoriesTable);
}

IhvAccessoryProducts& TDataAbstractData::GetAccessoryProducts() {
    return InterfaceCast<IhvAccessoryProducts>(AccessoryProductsTable);
}

IhvProductVehicleNotes& TDataAbstractData::GetProductVehicleNotes() {
    return InterfaceCast<IhvProductVehicleNotes>(ProductVehicleNotesTable);
}

IhvProductFeatureValues& TDataAbstractData::GetProductFeatureValues() {
    return InterfaceCast<IhvProductFeatureValues>(ProductFeatureValuesTable);
}

// Answers the details table, the one linked by DocumentId, while GetProductDocuments answers its
// master; LoadProduct closes both.
IhvDocuments& TDataAbstractData::GetDocuments() { return InterfaceCast<IhvDocuments>(ProductDocumentDetailsTable); }

IhvProductDocuments& TDataAbstractData::GetProductDocuments() {
    return InterfaceCast<IhvProductDocuments>(ProductDocumentsTable);
}

} // namespace torvane
