// The vehicle side of the application data module: selecting and loading a
// vehicle, the content structures and their cache files.
#include "dmApplication.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <unordered_set>

#include "app/core/AppFolders.h"
#include "app/core/StructureCache.h"
#include "app/core/VehicleContentListeners.h"
#include "app/core/VehicleMessages.h"
#include "app/core/VehicleSelectionListeners.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/hvVehicleFavorites.h"
#include "guide/core/uVehicleValues.h"
#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "utils/CRC32.h"
#include "utils/XObjects.h"
#include "utils/hvMessageDispatcher.h"
#include "utils/kbxHistory.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

// The cache files' names and the settings values of their structure dates.
const char* const kAttributeStructureName = "AttributeStructure";
const char* const kDocumentStructureName = "DocumentStructure";
const char* const kProductStructureName = "ProductStructure2";

void ClearProductMarks(ThvProductCategoryList& categories) {
    for (int i = 0; i < categories.GetCount(); ++i) {
        ThvProductCategory* category = categories.GetItem(i);
        ClearProductMarks(category->Categories());
        ThvProductList& products = category->Products();
        for (int k = 0; k < products.Count(); ++k)
            products.GetItem(k)->SetVehicleId(-1);
    }
}

void ClearDocumentMarks(ThvDocumentCategoryList& categories) {
    for (int i = 0; i < categories.GetCount(); ++i) {
        ThvDocumentCategory* category = categories.GetItem(i);
        ClearDocumentMarks(category->Categories());
        ThvDocumentList& documents = category->Documents();
        for (int k = 0; k < documents.Count(); ++k)
            documents.GetItem(k)->SetVehicleId(-1);
    }
}

// A category is filled when it has documents (products) of its own or any
// category below it is filled.
bool DocumentCategoryFilled(const ThvDocumentCategory& category) {
    if (category.HasDocuments())
        return true;
    for (int i = 0; i < category.Categories().GetCount(); ++i)
        if (DocumentCategoryFilled(*category.Categories().GetItem(i)))
            return true;
    return false;
}

bool ProductCategoryFilled(const ThvProductCategory& category) {
    if (category.HasProducts())
        return true;
    for (int i = 0; i < category.Categories().GetCount(); ++i)
        if (ProductCategoryFilled(*category.Categories().GetItem(i)))
            return true;
    return false;
}

void PruneDocumentCategories(ThvDocumentCategoryList& categories) {
    for (int i = categories.GetCount() - 1; i >= 0; --i) {
        ThvDocumentCategory* category = categories.GetItem(i);
        if (DocumentCategoryFilled(*category))
            PruneDocumentCategories(category->Categories());
        else
            categories.Delete(i);
    }
}

void PruneProductCategories(ThvProductCategoryList& categories) {
    for (int i = categories.GetCount() - 1; i >= 0; --i) {
        ThvProductCategory* category = categories.GetItem(i);
        if (ProductCategoryFilled(*category))
            PruneProductCategories(category->Categories());
        else
            categories.Delete(i);
    }
}

} // namespace

// --- selection ---------------------------------------------------------------------------

void TApplicationData::SelectVehicle(std::int32_t VehicleId) {
    const TWaitScope wait;
    const TLockUpdateScope lock;
    // A vehicle whose load failed is loaded again when it is selected again.
    if (VehicleId != FCurrentVehicleId || (!FVehicleLoaded && VehicleId != -1)) {
        if (FMainWindow.PostPendingEdits)
            FMainWindow.PostPendingEdits();
        FVehicleLoaded = false;
        FCurrentVehicleId = VehicleId;
        // The vehicle tree's refill loads the structures with a vehicle
        // current; they are loaded here as well, so the values always merge
        // into filled structures (a second call does nothing).
        TellVehicleSelectionListeners(&TVehicleSelectionListener::VehicleChanging);
        LoadStructure();
        ClearVehicleMarks();
        LoadVehicle(VehicleId);
        GetSelectedVehicle()->Assign(GetCurrentVehicle());
        GetMessageDispatcher()->Broadcast(kMsgVehicleSelected, FSelectedVehicle.get(), nullptr);
        FVehicleHistory->AddToHistory(VehicleId, FormatVehicleDescriptionText(*GetCurrentVehicle()));
    }
    TellVehicleSelectionListeners(&TVehicleSelectionListener::VehicleSelected);
}

void TApplicationData::SelectVehicleByCorrelatedId(std::int32_t CompanyId, std::int32_t CorrelatedId) {
    std::int32_t vehicleId = -1;
    {
        const TWaitScope wait;
        ThvSessionManager* session = GetSessionManager();
        const std::string sessionId = session->GetSessionID();
        CreateVehicleService(*session)->GetCompanyVehicleId(sessionId, CompanyId, std::to_string(CorrelatedId),
                                                            vehicleId);
    }
    if (vehicleId < 0) {
        FUi->ShowMessage("The specified vehicle was not found.", TUiMessageKind::Warning);
        return;
    }
    SelectVehicle(vehicleId);
}

void TApplicationData::ClearVehicleMarks() {
    ClearProductMarks(*GetProductCategories());
    ClearDocumentMarks(*GetDocumentCategories());
}

// --- loading -----------------------------------------------------------------------------

void TApplicationData::LoadVehicle(std::int32_t VehicleId) {
    if (FVehicleLoaded)
        return;
    const TWaitScope wait;
    ThvSessionManager* session = GetSessionManager();
    // The session first: the request carries a right of the login.
    const std::string sessionId = session->GetSessionID();
    const std::shared_ptr<IhvVehicleServices> service = CreateVehicleService(*session);
    auto request = std::make_unique<hvVehicleRequest9>();
    request->VehicleId = VehicleId;
    request->VehicleDetails = true;
    request->ForumTopics = true;
    request->Products = true;
    request->UniversalProducts = true;
    request->SizedProducts = true;
    request->AttributeValues = true;
    request->LocalValues = session->LoginResult()->CanLocal;
    GetAttributeStructure()->Categories().ClearValues();
    request->AllAttributes = true;
    request->Documents = true;
    std::unique_ptr<hvVehicleResult12> values;
    service->GetVehicleValues14(sessionId, request.get(), values);
    if (!values)
        values = std::make_unique<hvVehicleResult12>();
    MergeVehicleValues(*values);
}

void TApplicationData::MergeVehicleValues(hvVehicleResult12& Values) {
    // The vehicle.
    hvVehicle2* current = GetCurrentVehicle();
    current->Assign(Values.GetVehicleDetails());

    // Products, found by category and product id through the lists'
    // indexes (one pass over the answer).
    FVehicleProducts.clear();
    hvProduct6Array& products = *Values.GetProducts();
    FVehicleProducts.reserve(static_cast<std::size_t>(products.Count()));
    ThvProductCategoryList* productCategories = GetProductCategories();
    hvIntegerArray manufacturerIds;
    std::unordered_set<std::int32_t> seenManufacturers;
    for (int i = 0; i < products.Count(); ++i) {
        const hvProduct6* record = products.GetItems(i);
        if (!record)
            continue;
        if (seenManufacturers.insert(record->ManufacturerID).second)
            manufacturerIds.Add(record->ManufacturerID);
        ThvProductCategory* category = productCategories->FindById(record->CategoryID);
        if (!category)
            continue;
        ThvProductList& list = category->Products();
        const int index = list.IndexOfProductId(record->ProductID);
        ThvProduct* product = index >= 0 ? list.GetItem(index) : nullptr;
        if (!product) {
            product = list.Add();
            product->LoadFromStruct(*record);
        }
        product->SetVehicleId(FCurrentVehicleId);
        auto copy = std::make_unique<ThvProduct>();
        copy->LoadFromStruct(*record);
        copy->SetVehicleId(FCurrentVehicleId);
        FVehicleProducts.push_back(std::move(copy));
        category->SetHasVehicleProducts(1);
    }
    // The manufacturers of the vehicle's products that the list lacks, in one
    // product-service call (none when every one is there).
    GetManufacturers()->AddMissing(manufacturerIds);

    // What the features keep of the vehicle (the forum's topics, the
    // catalogue's manufacturer maps).
    for (const TVehicleContentListener& listener : ContributedVehicleContentListeners())
        if (listener.ContentReceived)
            listener.ContentReceived(*current, Values);

    // Attribute values (with units) and the company's own values.
    ConvertAttributeUnits(Values);
    ThvAttributeCategoryList& attributes = GetAttributeStructure()->Categories();
    attributes.ApplyValues(*Values.GetAttributeValues());
    attributes.ApplyLocalValues(*Values.GetLocalValues());

    // Documents.
    hvDocument6Array& documents = *Values.GetDocuments();
    ThvDocumentCategoryList* documentCategories = GetDocumentCategories();
    for (int i = 0; i < documents.Count(); ++i) {
        const hvDocument6* record = documents.GetItems(i);
        if (!record)
            continue;
        ThvDocumentCategory* category = documentCategories->FindById(record->CategoryID);
        if (!category)
            continue;
        ThvDocumentList& list = category->Documents();
        const int index = list.IndexOfDocumentId(record->DocumentID);
        ThvDocument* document = index >= 0 ? list.GetItem(index) : nullptr;
        if (!document) {
            document = list.Add();
            document->LoadFromStruct(*record);
        }
        document->SetVehicleId(FCurrentVehicleId);
        category->SetHasVehicleDocuments(1);
    }

    FVehicleLoaded = true;
}

void TApplicationData::ConvertAttributeUnits(hvVehicleResult12& Values) {
    const bool metric = GetSettings()->ReadBool("Metric", false);
    const ThvAttributeCategoryList& attributes = GetAttributeStructure()->Categories();
    hvAttributeValueArray& values = *Values.GetAttributeValues();
    for (int i = 0; i < values.Count(); ++i) {
        hvAttributeValue* value = values.GetItems(i);
        if (!value || Trim(value->Value).empty())
            continue;
        const TUnitConversion* conversion = FindUnitConversion(attributes.FindAttributeTypeId(value->AttributeID));
        if (conversion)
            value->Value = ConvertAttributeValueText(value->Value, *conversion, metric);
    }
}

// --- small vehicle services ----------------------------------------------------------------

std::unique_ptr<hvVehicle> TApplicationData::GetVehicle(std::int32_t VehicleId) {
    const TWaitScope wait;
    ThvSessionManager* session = GetSessionManager();
    const std::string sessionId = session->GetSessionID();
    std::unique_ptr<hvVehicle> vehicle;
    if (!CreateVehicleService(*session)->GetVehicle(sessionId, VehicleId, vehicle))
        return nullptr;
    return vehicle;
}

void TApplicationData::GetVehicleDescription(std::int32_t VehicleId, std::string& Text) {
    Text.clear();
    const TWaitScope wait;
    if (std::unique_ptr<hvVehicle> vehicle = GetVehicle(VehicleId))
        Text = FormatVehicleDescriptionText(*vehicle);
}

// --- content structures and their cache ---------------------------------------------------

void TApplicationData::LoadStructure() {
    if (FStructureLoaded)
        return;
    const TWaitScope wait;
    ThvSessionManager* session = GetSessionManager();
    // Logged in first: the login result dates the cached trees.
    const std::string sessionId = session->GetSessionID();
    const std::shared_ptr<IhvVehicleServices> service = CreateVehicleService(*session);
    auto dates = [session] { return session->LoginResult()->GetStructureDates(); };
    ThvAttributeStructure& attributeTree = *GetAttributeStructure();
    ThvDocumentCategoryList& documentTree = *GetDocumentCategories();
    ThvProductCategoryList& productTree = *GetProductCategories();
    const TCachedTree attributeCache{attributeTree,
                                     kAttributeStructureName,
                                     "AttributeStructureDate",
                                     [dates] { return dates()->Attributes; },
                                     [&attributeTree] {
                                         attributeTree.Categories().Clear();
                                         attributeTree.AttributeTypes().Clear();
                                         attributeTree.Categories().Add()->SetCategory("Vehicle Information");
                                     },
                                     [&attributeTree] { return attributeTree.Categories().GetCount() > 0; }};
    const TCachedTree documentCache{documentTree,
                                    kDocumentStructureName,
                                    "DocumentStructureDate",
                                    [dates] { return dates()->Documents; },
                                    [&documentTree] {
                                        documentTree.Clear();
                                        documentTree.Add()->SetCategory("Documents");
                                    },
                                    [&documentTree] { return documentTree.GetCount() > 0; }};
    const TCachedTree productCache{productTree,
                                   kProductStructureName,
                                   "ProductStructure2Date",
                                   [dates] { return dates()->Products; },
                                   [&productTree] {
                                       productTree.Clear();
                                       productTree.Add()->SetCategory("Products");
                                   },
                                   [&productTree] { return productTree.GetCount() > 0; }};
    TStructureCache cache(*GetSettings(), *FUi, [] { return AppDataFolder() + "Structure/"; });
    auto request = std::make_unique<hvStructureRequest3>();
    bool attributes = false;
    if (!cache.LoadIfCurrent(attributeCache) || attributeTree.Categories().CountAttributes() == 0) {
        request->AttributeCategories = true;
        request->AttributeGroups = true;
        request->Attributes = true;
        request->AttributeTypes = true;
        attributes = true;
    }
    const bool documents = !cache.LoadIfCurrent(documentCache);
    request->DocumentCategories = documents;
    const bool products = !cache.LoadIfCurrent(productCache);
    request->ProductCategories = products;
    request->ProductCategoryManufacturers = true;
    request->ProductCategoryNonUniversalManufacturers = true;

    std::unique_ptr<hvStructureResult4> result;
    service->GetMultipleStructures4(sessionId, request.get(), result);
    if (!result)
        result = std::make_unique<hvStructureResult4>();

    if (attributes) {
        if (attributeTree.Categories().GetCount() == 0)
            attributeCache.Reset();
        attributeTree.Categories().GetItem(0)->Categories().LoadFromArray(*result->GetAttributeCategories());
        attributeTree.AttributeTypes().LoadFromArray(*result->GetAttributeTypes());
        cache.Save(attributeCache);
    }
    if (documents) {
        if (documentTree.GetCount() == 0)
            documentCache.Reset();
        documentTree.GetItem(0)->Categories().LoadFromArray(*result->GetDocumentCategories());
        cache.Save(documentCache);
    }
    if (products) {
        if (productTree.GetCount() == 0)
            productCache.Reset();
        productTree.GetItem(0)->Categories().LoadFromArray(*result->GetProductCategories());
        cache.Save(productCache);
    }
    // What the features keep of the structures (the catalogue's manufacturer
    // maps).
    for (const TVehicleContentListener& listener : ContributedVehicleContentListeners())
        if (listener.StructuresReceived)
            listener.StructuresReceived(*result);
    PruneStructures();
    request.reset();
    FStructureLoaded = true;
}

void TApplicationData::PruneStructures() {
    if (ThvDocumentCategoryList* documents = GetDocumentCategories(); documents->GetCount() > 0)
        PruneDocumentCategories(documents->GetItem(0)->Categories());
    if (ThvProductCategoryList* products = GetProductCategories(); products->GetCount() > 0)
        PruneProductCategories(products->GetItem(0)->Categories());
}

} // namespace torvane
