#include "dmDataAbstract.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/core/dmApplication.h"
#include "content/tables/ContentTableSchemas.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/uServerWideEncryption.h"
#include "utils/CRC32.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

constexpr const char* kCategoriesName = "CommonInstallCategories";
constexpr const char* kAttributesName = "CommonInstallAttributes";
constexpr const char* kStructureDateSetting = "CommonInstallStructureDate";

// A detail that follows its master's current row through the master's data
// source: by where clause on the detail field, or by its parameter of that
// name.
void LinkDetail(TDAMemDataTable& detail, const TDADataSource& master, const std::string& field,
                TDAMasterMappingMode mapping = mmWhere) {
    if (mapping == mmParams)
        detail.Params().Add(field);
    detail.SetMasterTable(master.DataSet());
    detail.SetMasterFields(field);
    detail.SetDetailFields(field);
    detail.SetMasterMappingMode(mapping);
}

} // namespace

TDataAbstractData* DataAbstractData = nullptr;

TDataAbstractData::TDataAbstractData(TApplicationData& owner) : owner_(owner) {
    SetUpTables();
    DataModuleCreate();
    DataAbstractData = this;
}

TDataAbstractData::~TDataAbstractData() {
    FDestroying = true;
    if (DataAbstractData == this)
        DataAbstractData = nullptr;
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
        if (!rules)
            throw EDAInvalidRulesID(Format("No client rules are known for table %s", table->LogicalName().c_str()));
        table->SetBusinessRulesID(rules->RulesId);
    }

    HorizontalCategoryTable.SetMasterOptions(HorizontalCategoryTable.MasterOptions() | moAllInOneFetch);
    HorizontalGroupTable.SetMasterOptions(HorizontalGroupTable.MasterOptions() | moAllInOneFetch);
    HorizontalCellTable.ParamByName("GroupId").Clear();
    // No control ever follows the attributes of the current category.
    CommonInstallAttributeTable.DisableControls();

    EncryptionEnvelope->SetPassword(GetServerWidePassword());
    BinMessage->Envelopes().Add().Envelope = EncryptionEnvelope;
}

// ---- Requests and the method-call log

void TDataAbstractData::PrepareRemoteCall() {
    ThvSessionManager* session = owner_.GetSessionManager();
    // The session first: a login it starts may set the location.
    const bool hasSession = !session->GetSessionID().empty();
    HttpChannel->SetTargetURL(session->Location());
    if (!hasSession)
        return;
    BinMessage->SetClientID(StringToGUID(AddBraces(session->GetSessionID())));
}

void TDataAbstractData::BinMessageInitializeMessage(const std::string& InterfaceName, const std::string& MessageName) {
    FCallName = InterfaceName + ":" + MessageName;
    FCallStart = GetTickCount32();
}

void TDataAbstractData::BinMessageWriteToStream(std::span<const std::uint8_t> Stream) {
    FRequestSize = static_cast<std::int32_t>(Stream.size());
}

void TDataAbstractData::BinMessageReadFromStream(std::span<const std::uint8_t> Stream) {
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

void TDataAbstractData::LoadCommonInstallStructure() {
    if (FStructureLoaded)
        return;
    {
        const TWaitScope wait;
        if (!LoadCommonInstallCache()) {
            FetchCommonInstallStructure();
            SaveCommonInstallCache();
        }
    }
    FStructureLoaded = true;
}

// Both tables from the server in one request. A category table already open
// from its file (the attribute file then failed) is closed first: the cache
// is written only from a complete fetch of both.
void TDataAbstractData::FetchCommonInstallStructure() {
    CommonInstallCategoryTable.Close();
    CommonInstallAttributeTable.Close();
    CommonInstallCategoryTable.SetRemoteFetchEnabled(true);
    CommonInstallAttributeTable.SetRemoteFetchEnabled(true);
    CommonInstallCategoryTable.Open();
}

double TDataAbstractData::LoginCommonInstallsDate() {
    const hvStructureDates3* dates = owner_.GetSessionManager()->LoginResult()->GetStructureDates();
    return dates ? dates->CommonInstalls : 0;
}

bool TDataAbstractData::LoadCommonInstallCache() {
    // A later structure date at login: the server's structure changed since
    // the cache was written.
    if (LoginCommonInstallsDate() > owner_.GetSettings()->ReadFloat(kStructureDateSetting, 0))
        return false;
    return LoadTableFromCache(CommonInstallCategoryTable, kCategoriesName) &&
           LoadTableFromCache(CommonInstallAttributeTable, kAttributesName);
}

std::string TDataAbstractData::CacheFileName(const std::string& Name) {
    return owner_.GetAppDataFolder() + "Structure/" + Name + ".dat";
}

bool TDataAbstractData::LoadTableFromCache(TDAMemDataTable& Table, const std::string& Name) {
    const std::string fileName = CacheFileName(Name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error))
        return false;
    // A file that cannot be read raises here.
    const std::string checksum = CRC32Text(static_cast<std::uint32_t>(GetFileCRC32(fileName)));
    if (!SameTextAscii(checksum, owner_.GetSettings()->ReadString(Name + "Crc", "")))
        return false;
    Table.SetRemoteFetchEnabled(false);
    try {
        Table.LoadFromFile(fileName);
    } catch (const EDATableFileError&) {
        // Not this table's file (another layout of the table, or written
        // wrongly): as stale as a changed one, so the server's rows replace it.
        Table.SetRemoteFetchEnabled(true);
        return false;
    }
    return true;
}

void TDataAbstractData::SaveTableToCache(TDAMemDataTable& Table, const std::string& Name) {
    const std::string fileName = CacheFileName(Name);
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
    Table.SaveToFile(fileName);
    std::error_code ignored; // the data folder is the user's alone in any case
    std::filesystem::permissions(fileName, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 ignored);
    owner_.GetSettings()->WriteString(Name + "Crc", CRC32Text(static_cast<std::uint32_t>(GetFileCRC32(fileName))));
}

void TDataAbstractData::SaveCommonInstallCache() {
    SaveTableToCache(CommonInstallCategoryTable, kCategoriesName);
    SaveTableToCache(CommonInstallAttributeTable, kAttributesName);
    owner_.GetSettings()->WriteFloat(kStructureDateSetting, LoginCommonInstallsDate());
}

// ---- Product tables

void TDataAbstractData::LoadProduct(std::int32_t ProductId) {
    GetProductAccessories().Close();
    GetAccessoryProducts().Close();
    GetProductVehicleNotes().Close();
    GetProductFeatureValues().Close();
    GetDocuments().Close();
    GetProductDocuments().Close();

    ProductAccessoriesTable.ParamByName("ProductId").SetValue(ProductId);
    AccessoryProductsTable.ParamByName("AccessoryId").SetValue(ProductId);
    ProductVehicleNotesTable.ParamByName("ProductId").SetValue(ProductId);
    FilterProductDocuments(ProductId);
    FilterProductFeatureValues(ProductId);

    ProductsAdapter.Fill(
        {&ProductAccessoriesTable, &AccessoryProductsTable, &ProductVehicleNotesTable, &ProductFeatureValuesTable});
    DocumentsAdapter.Fill({&ProductDocumentsTable});
    // Opened with its master already; fetched through the link when not.
    ProductDocumentDetailsTable.Open();
}

void TDataAbstractData::FilterProductDocuments(std::int32_t ProductId) {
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

IhvDocuments& TDataAbstractData::GetDocuments() { return InterfaceCast<IhvDocuments>(ProductDocumentDetailsTable); }

IhvProductDocuments& TDataAbstractData::GetProductDocuments() {
    return InterfaceCast<IhvProductDocuments>(ProductDocumentsTable);
}

} // namespace torvane
