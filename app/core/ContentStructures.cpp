/*
 * Holds the attribute, document and product trees, the manufacturer list and the document paths.
 * The Get methods build each object on first use and give each tree a root category. LoadStructure
 * fills the trees below those roots, from the cache or from one service call, and then prunes
 * empty document and product categories. The merge methods come after it: they add a vehicle's
 * records to categories found by id, so they need the loaded trees. ClearVehicleMarks takes the
 * vehicle's id off the products and documents again.
 */
#include "ContentStructures.h"

#include <unordered_set>

#include "app/core/AppFolders.h"
#include "app/core/AppServices.h"
#include "app/core/StructureCache.h"
#include "app/core/VehicleContentListeners.h"
#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvCatalogueServiceLoaders.h"
#include "guide/core/hvDocumentPaths.h"
#include "guide/core/hvDocumentStructure.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uVehicleValues.h"
#include "platform/SysUtils.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/users/hvSessionManager.h"
#include "remote/users/hvUsers_Intf.h"
#include "remote/vehicles/hvVehicles_Intf.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

// The cache files' names and the settings values of their structure dates.
const char* const kAttributeStructureName = "AttributeStructure";
const char* const kDocumentStructureName = "DocumentStructure";
const char* const kProductStructureName = "ProductStructure2";

// Visits the categories below before the category's own products, so marks are cleared at every
// depth; -1 means no vehicle.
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

// Looks through the whole branch but stops at the first hit. A category without products whose
// grandchild has one counts as filled, so the path down to that product survives pruning.
bool ProductCategoryFilled(const ThvProductCategory& category) {
    if (category.HasProducts())
        return true;
    for (int i = 0; i < category.Categories().GetCount(); ++i)
        if (ProductCategoryFilled(*category.Categories().GetItem(i)))
            return true;
    return false;
}

// Runs backwards because Delete moves the later entries down. With A empty, B filled and C empty,
// index 2 removes C, index 1 keeps B and prunes below it, and index 0 removes A. The test covers
// the whole branch, so a category is deleted only when nothing below it holds a document.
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

TContentStructures::TContentStructures() = default;

TContentStructures::~TContentStructures() = default;

// The structure is made complete in a local variable and stored last. If a step raises, the member
// stays empty and the next call starts afresh. The document, product and manufacturer getters work
// the same way.
ThvAttributeStructure* TContentStructures::GetAttributeStructure() {
    if (!attributeStructure_) {
        auto structure = std::make_shared<ThvAttributeStructure>();
        structure->SetSessionManager(AppSessionManager());
        // This first category is the root: LoadStructure loads the received categories below item
        // 0, so nothing may be put before it.
        structure->Categories().Add()->SetCategory("Vehicle Information");
        attributeStructure_ = structure;
    }
    return attributeStructure_.get();
}

ThvDocumentCategoryList* TContentStructures::GetDocumentCategories() {
    if (!documentCategories_) {
        auto categories = std::make_shared<ThvDocumentCategoryList>();
        categories->SetSessionManager(AppSessionManager());
        categories->SetDocumentLoader(DocumentServiceLoader());
        categories->Add()->SetCategory("Documents");
        documentCategories_ = categories;
    }
    return documentCategories_.get();
}

ThvProductCategoryList* TContentStructures::GetProductCategories() {
    if (!productCategories_) {
        auto categories = std::make_shared<ThvProductCategoryList>();
        categories->SetSessionManager(AppSessionManager());
        categories->SetProductLoader(ProductServiceLoader());
        categories->Add()->SetCategory("Products");
        productCategories_ = categories;
    }
    return productCategories_.get();
}

ThvManufacturerList* TContentStructures::GetManufacturers() {
    // A flat list without a root category; MergeProducts adds the manufacturers it lacks.
    if (!manufacturers_) {
        auto manufacturers = std::make_shared<ThvManufacturerList>();
        manufacturers->SetSessionManager(AppSessionManager());
        manufacturers->SetProductLoader(ProductServiceLoader());
        manufacturers_ = manufacturers;
    }
    return manufacturers_.get();
}

ThvDocumentPaths* TContentStructures::GetDocumentPaths() {
    if (!documentPaths_) {
        documentPaths_ = std::make_unique<ThvDocumentPaths>();
        documentPaths_->SetSessionManager(AppSessionManager());
        // The setting is read only when the object is built. Later calls answer the same object
        // and do not pass on a changed folder.
        documentPaths_->SetRootFolder(CommonFolder(*AppSettings()));
    }
    return documentPaths_.get();
}

// Goes through the getters, so the trees exist even if nothing has asked for them yet.
void TContentStructures::ClearVehicleMarks() {
    ClearProductMarks(*GetProductCategories());
    ClearDocumentMarks(*GetDocumentCategories());
}

// --- merging a vehicle's content --------------------------------------------------------

void TContentStructures::MergeProducts(hvVehicleResult12& values, std::int32_t vehicleId) {
    // Products, found by category and product id through the lists'
    // indexes (one pass over the answer).
    vehicleProducts_.clear();
    hvProduct6Array& products = *values.GetProducts();
    // An upper bound: records that are null or have an unknown category add nothing to the list.
    vehicleProducts_.reserve(static_cast<std::size_t>(products.Count()));
    ThvProductCategoryList* productCategories = GetProductCategories();
    hvIntegerArray manufacturerIds;
    std::unordered_set<std::int32_t> seenManufacturers;
    for (int i = 0; i < products.Count(); ++i) {
        const hvProduct6* record = products.GetItems(i);
        if (!record)
            continue;
        // The insert reports true only for an id not seen before, so products with manufacturers
        // 7, 7 and 9 give the array 7, 9. This comes before the category test, so the manufacturer
        // of a product that is skipped below is asked for too.
        if (seenManufacturers.insert(record->ManufacturerID).second)
            manufacturerIds.Add(record->ManufacturerID);
        // A record whose category is not in the tree enters neither the tree nor the vehicle's own
        // list.
        ThvProductCategory* category = productCategories->FindById(record->CategoryID);
        if (!category)
            continue;
        ThvProductList& list = category->Products();
        const int index = list.IndexOfProductId(record->ProductID);
        ThvProduct* product = index >= 0 ? list.GetItem(index) : nullptr;
        // Only a product new to the category is loaded from the record. One that is already there
        // keeps its fields and merely gets the vehicle's id, so merging does not add it twice.
        if (!product) {
            product = list.Add();
            product->LoadFromStruct(*record);
        }
        product->SetVehicleId(vehicleId);
        // The vehicle's list owns separate copies, loaded from this answer even when the tree
        // already had the product. They therefore do not depend on the lifetime of the tree's
        // objects.
        auto copy = std::make_unique<ThvProduct>();
        copy->LoadFromStruct(*record);
        copy->SetVehicleId(vehicleId);
        vehicleProducts_.push_back(std::move(copy));
        category->SetHasVehicleProducts(1);
    }
    // The manufacturers of the vehicle's products that the list lacks, in one
    // product-service call (none when every one is there).
    GetManufacturers()->AddMissing(manufacturerIds);
}

void TContentStructures::MergeAttributesAndDocuments(hvVehicleResult12& values, std::int32_t vehicleId) {
    // Attribute values (with units) and the company's own values.
    ConvertAttributeUnits(values);
    // The conversion above has to come first: it rewrites the values in the answer, and these same
    // values are applied to the tree here. The local values are applied as they arrived.
    ThvAttributeCategoryList& attributes = GetAttributeStructure()->Categories();
    attributes.ApplyValues(*values.GetAttributeValues());
    attributes.ApplyLocalValues(*values.GetLocalValues());

    // Documents.
    hvDocument6Array& documents = *values.GetDocuments();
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
        // As with products, a known document keeps its loaded fields and takes only the new mark.
        if (!document) {
            document = list.Add();
            document->LoadFromStruct(*record);
        }
        document->SetVehicleId(vehicleId);
        category->SetHasVehicleDocuments(1);
    }
}

// Changes the answer in place, so a second run on the same answer would start from text that is
// already converted.
void TContentStructures::ConvertAttributeUnits(hvVehicleResult12& values) {
    const bool metric = AppSettings()->ReadBool("Metric", false);
    const ThvAttributeCategoryList& attributes = GetAttributeStructure()->Categories();
    hvAttributeValueArray& attributeValues = *values.GetAttributeValues();
    for (int i = 0; i < attributeValues.Count(); ++i) {
        hvAttributeValue* value = attributeValues.GetItems(i);
        // Blank text, including text of spaces only, holds nothing to convert.
        if (!value || Trim(value->Value).empty())
            continue;
        // The conversion hangs on the attribute's type, not on the attribute: the id is first
        // turned into a type id through the attribute tree. A type without a conversion leaves its
        // text untouched.
        const TUnitConversion* conversion = FindUnitConversion(attributes.FindAttributeTypeId(value->AttributeID));
        if (conversion)
            value->Value = ConvertAttributeValueText(value->Value, *conversion, metric);
    }
}

// --- content structures and their cache ---------------------------------------------------

void TContentStructures::LoadStructure() {
    // The flag is set at the very end, so a load broken off by an exception is tried again in full
    // on the next call.
    if (structureLoaded_)
        return;
    const TWaitScope wait;
    ThvSessionManager* session = AppSessionManager();
    // Logged in first: the login result dates the cached trees.
    const std::string sessionId = session->GetSessionID();
    const std::shared_ptr<IhvVehicleServices> service = CreateVehicleService(*session);
    // Asks the session for its login result at each call instead of keeping a pointer to the
    // dates, so the cache compares with the result held at that moment.
    auto dates = [session] { return session->LoginResult()->GetStructureDates(); };
    ThvAttributeStructure& attributeTree = *GetAttributeStructure();
    ThvDocumentCategoryList& documentTree = *GetDocumentCategories();
    ThvProductCategoryList& productTree = *GetProductCategories();
    // Each of these three bundles a tree with its cache name, the setting for its date, the
    // current date from the server, a function that resets it to a bare root, and a test that it
    // has any category.
    const TCachedTree attributeCache{attributeTree,
                                     kAttributeStructureName,
                                     "AttributeStructureDate",
                                     [dates] { return dates()->Attributes; },
                                     [&attributeTree] {
                                         attributeTree.Categories().Clear();
                                         // The attribute types lie beside the categories, not
                                         // below them, and have to be cleared separately.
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
    TStructureCache cache(*AppSettings(), AppUi(), [] { return AppDataFolder() + "Structure/"; });
    auto request = std::make_unique<hvStructureRequest3>();
    bool attributes = false;
    // A cache that is current but holds no attribute counts as missing: a tree with just "Vehicle
    // Information" and a count of 0 is requested again. The count is taken only after the cache
    // has loaded.
    if (!cache.LoadIfCurrent(attributeCache) || attributeTree.Categories().CountAttributes() == 0) {
        request->AttributeCategories = true;
        request->AttributeGroups = true;
        request->Attributes = true;
        request->AttributeTypes = true;
        attributes = true;
    }
    // True means the tree has to come from the service; the same flag later decides whether it is
    // loaded from the answer and saved.
    const bool documents = !cache.LoadIfCurrent(documentCache);
    request->DocumentCategories = documents;
    const bool products = !cache.LoadIfCurrent(productCache);
    request->ProductCategories = products;
    // Asked for every time, because no cached tree stands for this data. The service is therefore
    // called even when all three trees came from the cache, and the listeners below receive the
    // answer.
    request->ProductCategoryManufacturers = true;
    request->ProductCategoryNonUniversalManufacturers = true;

    std::unique_ptr<hvStructureResult4> result;
    service->GetMultipleStructures4(sessionId, request.get(), result);
    // An empty result stands in for a null one, so the steps below can read its arrays.
    if (!result)
        result = std::make_unique<hvStructureResult4>();

    if (attributes) {
        // Reset puts the root back when the tree has no category, which makes item 0 valid for the
        // next step.
        if (attributeTree.Categories().GetCount() == 0)
            attributeCache.Reset();
        attributeTree.Categories().GetItem(0)->Categories().LoadFromArray(*result->GetAttributeCategories());
        attributeTree.AttributeTypes().LoadFromArray(*result->GetAttributeTypes());
        // Saved before pruning, so the cache is given the empty categories as well, and pruning is
        // done after every load, cached or not.
        cache.Save(attributeCache);
    }
    if (documents) {
        if (documentTree.GetCount() == 0)
            documentCache.Reset();
        // Loaded below the root, which stays the single top category; the products follow the same
        // steps.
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
    // Comes after the listeners, so they run while the trees still have their empty categories.
    PruneStructures();
    request.reset();
    structureLoaded_ = true;
}

// Starts below item 0, so the root stays even when everything under it goes. A tree without any
// category is passed over, and the attribute tree is not pruned.
void TContentStructures::PruneStructures() {
    if (ThvDocumentCategoryList* documents = GetDocumentCategories(); documents->GetCount() > 0)
        PruneDocumentCategories(documents->GetItem(0)->Categories());
    if (ThvProductCategoryList* products = GetProductCategories(); products->GetCount() > 0)
        PruneProductCategories(products->GetItem(0)->Categories());
}

} // namespace torvane
