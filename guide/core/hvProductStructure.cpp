/*
 * Builds the client-side product library from service records: a tree of categories, the products
 * under a category, the results of a search and a list of manufacturers. The category tree is
 * filled from an array the caller already has, while products, searches and manufacturers are
 * fetched through IhvProductLoader. The loader and the session manager are handed from a category
 * list to its categories and on to their lists, so they belong on the top list before the tree is
 * loaded. Lists own their items, and a product reports an id change back to its list so that
 * look-ups by id stay right.
 */
#include "guide/core/hvProductStructure.h"

#include <unordered_set>

#include "platform/SysUtils.h"

namespace torvane {

using structures_detail::TouchTree;

// Products, HasVehicleProducts, the session manager and the loader are not among these properties;
// they are run-time state outside the published category data.
TORVANE_XOBJECT_PROPERTIES(ThvProductCategory, TXObject, XProp("Categories", &ThvProductCategory::Categories),
                           XProp("Category", &ThvProductCategory::Category, &ThvProductCategory::SetCategory),
                           XProp("FlattenedName", &ThvProductCategory::FlattenedName,
                                 &ThvProductCategory::SetFlattenedName),
                           XProp("CategoryId", &ThvProductCategory::CategoryId, &ThvProductCategory::SetCategoryId),
                           XProp("CreateDate", &ThvProductCategory::CreateDate, &ThvProductCategory::SetCreateDate),
                           XProp("HasProducts", &ThvProductCategory::HasProducts, &ThvProductCategory::SetHasProducts),
                           XProp("HasNonUniversalProducts", &ThvProductCategory::HasNonUniversalProducts,
                                 &ThvProductCategory::SetHasNonUniversalProducts),
                           XProp("ParentCategoryId", &ThvProductCategory::ParentCategoryId,
                                 &ThvProductCategory::SetParentCategoryId),
                           XProp("UpdateDate", &ThvProductCategory::UpdateDate, &ThvProductCategory::SetUpdateDate))

TORVANE_XOBJECT_PROPERTIES(ThvProductCategoryList, TXList)

// --- ThvProduct --------------------------------------------------------------------

ThvProduct::ThvProduct() : FAttributeGroups(std::make_unique<hvIntegerArray>()) {}

ThvProduct::~ThvProduct() = default;

// The owning list tracks its products by id, so it must hear of a change together with the old id,
// under which it still knows the product. The new id is stored before the call, so ProductID
// already answers with it there. Setting the same id again returns early and leaves the list
// alone.
void ThvProduct::SetProductID(std::int32_t Value) {
    if (FProductID == Value)
        return;
    const std::int32_t old = FProductID;
    FProductID = Value;
    if (FOwnerList)
        FOwnerList->ProductIdChanged(this, old);
}

// The product keeps its own array object and has it take over Value; handing in that very array
// changes nothing.
void ThvProduct::SetAttributeGroups(const hvIntegerArray& Value) {
    if (&Value != FAttributeGroups.get())
        FAttributeGroups->Assign(&Value);
}

// Goes through SetProductID rather than the field, so a product already in a list is tracked under
// its new id. VehicleId and the owner list are left alone; FillFromArray sets the mark itself.
void ThvProduct::LoadFromStruct(const hvProduct4& Product) {
    SetProductID(Product.ProductID);
    SetCategoryID(Product.CategoryID);
    SetCreateDate(Product.CreateDate);
    SetDescription(Product.Description);
    SetManufacturer(Product.Manufacturer);
    SetManufacturerID(Product.ManufacturerID);
    SetPartNumber(Product.PartNumber);
    SetLink(Product.Link);
    SetInstructions(Product.Instructions);
    SetImage(Product.Image);
    SetUniversal(Product.Universal);
    SetUpdatedate(Product.Updatedate);
    SetApplicationNotes(Product.ApplicationNotes);
    // Read without creating the nested array on the record.
    if (Product.IsFieldAssigned("AttributeGroups"))
        SetAttributeGroups(*const_cast<hvProduct4&>(Product).GetAttributeGroups());
    else
        FAttributeGroups->Clear();
}

// Unlike LoadFromStruct this also copies the VehicleId mark. The owner list stays, so a changed
// ProductID is reported to the list holding this product, not to that of Source.
void ThvProduct::Assign(const ThvProduct& Source) {
    if (&Source == this)
        return;
    SetProductID(Source.ProductID());
    SetCategoryID(Source.CategoryID());
    SetManufacturerID(Source.ManufacturerID());
    SetManufacturer(Source.Manufacturer());
    SetPartNumber(Source.PartNumber());
    SetDescription(Source.Description());
    SetLink(Source.Link());
    SetImage(Source.Image());
    SetInstructions(Source.Instructions());
    SetApplicationNotes(Source.ApplicationNotes());
    SetCreateDate(Source.CreateDate());
    SetUpdatedate(Source.Updatedate());
    SetUniversal(Source.Universal());
    SetAttributeGroups(Source.AttributeGroups());
    SetVehicleId(Source.VehicleId());
}

// --- ThvCustomProductList ----------------------------------------------------------

ThvCustomProductList::ThvCustomProductList() = default;

ThvCustomProductList::~ThvCustomProductList() = default;

ThvProduct* ThvCustomProductList::Add() { return AddProduct(std::make_unique<ThvProduct>()); }

// The list takes ownership and the returned pointer is only borrowed; it must not be used after
// Clear. A null product is refused with nullptr. The owner is set before the append because the
// move leaves Product empty.
ThvProduct* ThvCustomProductList::AddProduct(std::unique_ptr<ThvProduct> Product) {
    if (!Product)
        return nullptr;
    Product->SetOwnerList(this);
    return FItems.Append(std::move(Product));
}

void ThvCustomProductList::Clear() { FItems.Clear(); }

void ThvCustomProductList::ProductIdChanged(const ThvProduct* Product, std::int32_t OldId) {
    FItems.IdChanged(Product, OldId);
}

IhvProductLoader& ThvCustomProductList::RequireLoader() const {
    if (!FProductLoader)
        throw Exception("The product service is not connected to this product list.");
    return *FProductLoader;
}

// Shared last step of LoadProducts and Search. The old products go first, so a null answer leaves
// an empty list. Null elements are skipped: five elements with one null give four products, in the
// order of the array.
void ThvCustomProductList::FillFromArray(const hvProduct4Array* Products) {
    Clear();
    if (!Products)
        return;
    FItems.Reserve(Products->Count());
    for (int i = 0; i < Products->Count(); ++i) {
        const hvProduct4* element = Products->GetItems(i);
        if (!element)
            continue;
        // The product joins the list before its record is read, so the id set by LoadFromStruct
        // reaches the list through ProductIdChanged.
        ThvProduct* product = Add();
        product->SetVehicleId(-1);
        product->LoadFromStruct(*element);
    }
    // Room was reserved for every element; this brings the capacity down to the products really
    // added, for instance from five to four after one null element.
    FItems.SetCapacity(FItems.Count());
}

// After a successful reload the products are new objects, each with VehicleId -1, so earlier
// vehicle marks and merged products are gone and must be merged again. Pointers to the old
// products are no longer valid.
void ThvProductList::LoadProducts() {
    TWaitScope wait;
    IhvProductLoader& loader = RequireLoader();
    // The list is replaced only once the answer is here: a failed call keeps
    // the products it held, the vehicle's merged ones among them.
    const std::int32_t categoryId = FCategory ? FCategory->CategoryId() : 0;
    const std::unique_ptr<hvProduct4Array> answer = loader.GetProducts2(SessionManager(), categoryId);
    FillFromArray(answer.get());
}

// Text is sent as one term and not split: "brake pad" is a single term, not two. As in
// LoadProducts, the call comes before the list is touched, so an exception from it keeps the
// previous results.
void ThvProductSearchResults::Search(const std::string& Text) {
    TWaitScope wait;
    IhvProductLoader& loader = RequireLoader();
    hvStringArray terms;
    terms.Add(Text);
    const std::unique_ptr<hvProduct4Array> answer = loader.SearchAllProducts(SessionManager(), terms);
    FillFromArray(answer.get());
}

// --- ThvProductCategory ------------------------------------------------------------

ThvProductCategory::ThvProductCategory()
    : FProducts(std::make_unique<ThvProductList>()), FCategories(std::make_unique<ThvProductCategoryList>()) {
    // The product list gets a pointer back to its category and reads CategoryId from it at each
    // load, so no copy of the id has to be kept in step.
    FProducts->SetCategory(this);
    FCategories->SetOwnerCategory(this);
}

ThvProductCategory::~ThvProductCategory() = default;

// The id is part of what look-ups in the tree rely on, so a real change is signalled with
// TouchTree; an equal value causes no signal.
void ThvProductCategory::SetCategoryId(std::int32_t Value) {
    if (FCategoryId != Value) {
        FCategoryId = Value;
        TouchTree();
    }
}

void ThvProductCategory::SetHasVehicleProducts(std::int32_t Value) {
    if (FHasVehicleProducts != Value)
        FHasVehicleProducts = Value;
}

// Both child lists need the manager: the products for their own service calls, the sub-categories
// to pass it on to categories added later.
void ThvProductCategory::SetSessionManager(ThvSessionManager* Manager) {
    FSessionManager = Manager;
    FCategories->SetSessionManager(Manager);
    FProducts->SetSessionManager(Manager);
}

void ThvProductCategory::SetProductLoader(IhvProductLoader* Loader) {
    FProductLoader = Loader;
    FCategories->SetProductLoader(Loader);
    FProducts->SetProductLoader(Loader);
}

// Looks at products held in memory, not at the HasProducts flag from the record. The walk goes
// depth first and stops at the first category that holds a product.
bool ThvProductCategory::HasLoadedProducts() const {
    if (FProducts->Count() > 0)
        return true;
    for (int i = 0; i < FCategories->GetCount(); ++i)
        if (FCategories->GetItem(i)->HasLoadedProducts())
            return true;
    return false;
}

// --- ThvProductCategoryList --------------------------------------------------------

ThvProductCategoryList::ThvProductCategoryList() = default;

ThvProductCategoryList::~ThvProductCategoryList() = default;

// The new category takes the manager and loader the list has at this moment, and its setters pass
// them to its own sub-lists. That is how a recursive LoadFromArray equips every level. TouchTree
// follows because the shape of the tree changed.
ThvProductCategory* ThvProductCategoryList::Add() {
    ThvProductCategory* category = FItems.Append(std::make_unique<ThvProductCategory>());
    category->SetOwnerList(this);
    category->SetSessionManager(FSessionManager);
    category->SetProductLoader(FProductLoader);
    TouchTree();
    return category;
}

// Replaces this level and, by recursion, everything below it; pointers to the old categories and
// their products become invalid. Null elements are skipped.
void ThvProductCategoryList::LoadFromArray(const hvProductCategory4Array& Categories) {
    TWaitScope wait;
    Clear();
    FItems.Reserve(Categories.Count());
    for (int i = 0; i < Categories.Count(); ++i) {
        hvProductCategory4* element = Categories.GetItems(i);
        if (!element)
            continue;
        ThvProductCategory* category = Add();
        category->SetCategoryId(element->CategoryId);
        category->SetCategory(element->Category);
        category->SetFlattenedName(element->FlattenedName);
        category->SetParentCategoryId(element->ParentCategoryId);
        category->SetHasProducts(element->HasProducts);
        category->SetHasNonUniversalProducts(element->HasNonUniversalProducts);
        category->SetCreateDate(element->CreateDate);
        category->SetUpdateDate(element->UpdateDate);
        // The nested array is asked for only when the record says it has one; otherwise the new
        // category keeps its empty sub-list.
        if (element->HasCategories)
            category->Categories().LoadFromArray(*element->GetCategories());
    }
    FItems.SetCapacity(FItems.Count());
}

// The tree itself is not changed. If the service call throws, the half-prepared result is freed
// and the caller receives nothing.
std::unique_ptr<ThvProductSearchResults> ThvProductCategoryList::Search(const std::string& Text) const {
    auto results = std::make_unique<ThvProductSearchResults>();
    results->SetSessionManager(FSessionManager);
    results->SetProductLoader(FProductLoader);
    results->Search(Text);
    return results;
}

// --- Manufacturers -----------------------------------------------------------------

void ThvManufacturer::LoadFromStruct(const hvProductManufacturer& Record) {
    ManufacturerID = Record.ManufacturerID;
    Manufacturer = Record.Manufacturer;
    Website = Record.Website;
    Address1 = Record.Address1;
    Address2 = Record.Address2;
    City = Record.City;
    Region = Record.Region;
    Country = Record.Country;
    PostalCode = Record.PostalCode;
    Phone = Record.Phone;
    Fax = Record.Fax;
    Email = Record.Email;
}

// Takes ownership and appends without checking for an id already present; AddMissing does that
// filtering before it asks the service.
ThvManufacturer* ThvManufacturerList::AddManufacturer(std::unique_ptr<ThvManufacturer> Manufacturer) {
    if (!Manufacturer)
        return nullptr;
    return FItems.Append(std::move(Manufacturer));
}

int ThvManufacturerList::IndexOfId(std::int32_t ManufacturerID) const {
    return FItems.IndexOfId(ManufacturerID, &ThvManufacturer::ManufacturerID);
}

IhvProductLoader& ThvManufacturerList::RequireLoader() const {
    if (!FProductLoader)
        throw Exception("The product service is not connected to the manufacturer list.");
    return *FProductLoader;
}

namespace {

// Appends without clearing, so the load methods clear first while AddMissing keeps what is there.
// As a template it serves both manufacturer array types, as long as their elements can be passed
// to LoadFromStruct. Null records are skipped.
template <class TArray> void AppendManufacturers(ThvManufacturerList& list, const TArray& records) {
    for (int i = 0; i < records.Count(); ++i)
        if (const auto* record = records.GetItems(i))
            list.Add()->LoadFromStruct(*record);
}

} // namespace

// The manufacturer loads replace the list only once the answer is here, so a
// failed call keeps the manufacturers AddMissing brought for a vehicle.
void ThvManufacturerList::LoadAll() {
    TWaitScope wait;
    IhvProductLoader& loader = RequireLoader();
    std::unique_ptr<hvProductManufacturerArray> manufacturers;
    const bool found = loader.GetAllProductManufacturers(FSessionManager, manufacturers);
    // Reached only when the call did not throw. An answer of not found, or a null array, therefore
    // empties the list, whereas an exception keeps it.
    Clear();
    if (!found || !manufacturers)
        return;
    FItems.Reserve(manufacturers->Count());
    AppendManufacturers(*this, *manufacturers);
    FItems.SetCapacity(FItems.Count());
}

void ThvManufacturerList::LoadVisible() {
    TWaitScope wait;
    IhvProductLoader& loader = RequireLoader();
    const std::unique_ptr<hvProductManufacturer2Array> manufacturers =
        loader.GetVisibleProductManufacturers(FSessionManager);
    Clear();
    if (!manufacturers)
        return;
    FItems.Reserve(manufacturers->Count());
    AppendManufacturers(*this, *manufacturers);
    FItems.SetCapacity(FItems.Count());
}

// Asks the service only for manufacturers not yet held and appends the answer. With 3 and 7 in the
// list and Ids 7 and 9, the request carries 9 alone.
void ThvManufacturerList::AddMissing(const hvIntegerArray& Ids) {
    // The ids held now, so each look-up costs no walk of the list.
    std::unordered_set<std::int32_t> present;
    present.reserve(static_cast<size_t>(FItems.Count()));
    for (const auto& manufacturer : FItems)
        present.insert(manufacturer->ManufacturerID);
    // The request records carry nothing but the id; the other fields come from the records in the
    // answer.
    hvProductManufacturerArray request;
    for (int i = 0; i < Ids.Count(); ++i) {
        const std::int32_t id = Ids.GetItems(i);
        if (present.count(id) == 0)
            request.AddNew()->ManufacturerID = id;
    }
    // With nothing missing there is no remote call, and the loader is not even required, so a list
    // without one does not raise here.
    if (request.Count() == 0)
        return;
    TWaitScope wait;
    const std::unique_ptr<hvProductManufacturerArray> answer =
        RequireLoader().PopulateManufacturers(FSessionManager, request);
    if (answer)
        AppendManufacturers(*this, *answer);
}

} // namespace torvane
