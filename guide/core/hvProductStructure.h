#pragma once
// The product structure: the client-side model of the product catalogue. A
// tree of product categories (kept in the structure cache
// "Structure/ProductStructure2.xml"), under each category the list of its
// products, a product search result list, and the list of product
// manufacturers known in this run.
//
// Only the categories are TXObjects and so part of the cache; products,
// vehicle marks and the manufacturer list are never cached.
//
// FindById on a category list answers from an index by id (rebuilt after the
// tree changed shape or ids) and IndexOfProductId from positions kept by id,
// so merging a vehicle's products costs no walk per product.
//
// The product service calls (a category's products, the search, the
// manufacturer loads) go through IhvProductLoader, which the lists receive
// and hand down like the session manager; they are loaded by the caller.
#include <cstdint>
#include <memory>
#include <string>

#include "guide/core/hvStructureSupport.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/XObjects.h"

namespace torvane {

class ThvProduct;
class ThvProductCategory;
class ThvProductCategoryList;
class ThvCustomProductList;

// The product service as the lists call it, without the session id: an
// implementation over the service client passes the session manager's
// session id first. Loaded by the caller; the lists take ownership of the
// answers.
class IhvProductLoader {
public:
    virtual ~IhvProductLoader() = default;
    // GetProducts2: the products of one category.
    virtual std::unique_ptr<hvProduct4Array> GetProducts2(ThvSessionManager* SessionManager,
                                                          std::int32_t ParentCategoryId) = 0;
    // SearchAllProducts: the products matching the terms.
    virtual std::unique_ptr<hvProduct4Array> SearchAllProducts(ThvSessionManager* SessionManager,
                                                               const hvStringArray& Terms) = 0;
    // GetAllProductManufacturers: every manufacturer; the list is used only
    // when the result is true.
    virtual bool GetAllProductManufacturers(ThvSessionManager* SessionManager,
                                            std::unique_ptr<hvProductManufacturerArray>& ManufacturerList) = 0;
    // GetVisibleProductManufacturers: the manufacturers to show.
    virtual std::unique_ptr<hvProductManufacturer2Array>
    GetVisibleProductManufacturers(ThvSessionManager* SessionManager) = 0;
    // PopulateManufacturers: the same manufacturers (only ManufacturerID set
    // on the way out) with all their fields filled.
    virtual std::unique_ptr<hvProductManufacturerArray>
    PopulateManufacturers(ThvSessionManager* SessionManager, const hvProductManufacturerArray& Manufacturers) = 0;
};

// --- Products ------------------------------------------------------------------

class ThvProduct {
public:
    ThvProduct();
    virtual ~ThvProduct();
    ThvProduct(const ThvProduct&) = delete;
    ThvProduct& operator=(const ThvProduct&) = delete;

    std::int32_t ProductID() const { return FProductID; }
    void SetProductID(std::int32_t Value);
    std::int32_t CategoryID() const { return FCategoryID; }
    void SetCategoryID(std::int32_t Value) { FCategoryID = Value; }
    std::int32_t ManufacturerID() const { return FManufacturerID; }
    void SetManufacturerID(std::int32_t Value) { FManufacturerID = Value; }
    const std::string& Manufacturer() const { return FManufacturer; }
    void SetManufacturer(const std::string& Value) { FManufacturer = Value; }
    const std::string& PartNumber() const { return FPartNumber; }
    void SetPartNumber(const std::string& Value) { FPartNumber = Value; }
    const std::string& Description() const { return FDescription; }
    void SetDescription(const std::string& Value) { FDescription = Value; }
    const std::string& Link() const { return FLink; }
    void SetLink(const std::string& Value) { FLink = Value; }
    const std::string& Image() const { return FImage; }
    void SetImage(const std::string& Value) { FImage = Value; }
    const std::string& Instructions() const { return FInstructions; }
    void SetInstructions(const std::string& Value) { FInstructions = Value; }
    const std::string& ApplicationNotes() const { return FApplicationNotes; }
    void SetApplicationNotes(const std::string& Value) { FApplicationNotes = Value; }
    // The date texts as the server sent them.
    const std::string& CreateDate() const { return FCreateDate; }
    void SetCreateDate(const std::string& Value) { FCreateDate = Value; }
    const std::string& Updatedate() const { return FUpdatedate; }
    void SetUpdatedate(const std::string& Value) { FUpdatedate = Value; }
    // The product fits vehicles universally.
    bool Universal() const { return FUniversal; }
    void SetUniversal(bool Value) { FUniversal = Value; }
    // Owned; a deep copy of the record's on every fill.
    hvIntegerArray& AttributeGroups() const { return *FAttributeGroups; }
    void SetAttributeGroups(const hvIntegerArray& Value);
    // The vehicle for which the product is listed; -1 (none) at creation.
    std::int32_t VehicleId() const { return FVehicleId; }
    void SetVehicleId(std::int32_t VehicleId) { FVehicleId = VehicleId; }

    // The list that holds the product, if any (kept by the list).
    ThvCustomProductList* OwnerList() const { return FOwnerList; }
    void SetOwnerList(ThvCustomProductList* List) { FOwnerList = List; }

    // Fills every field of the record (later generations through their
    // hvProduct4 part); VehicleId does not change.
    void LoadFromStruct(const hvProduct4& Product);
    // Copies every field of Source, VehicleId included.
    void Assign(const ThvProduct& Source);

private:
    std::int32_t FProductID = 0;
    std::int32_t FCategoryID = 0;
    std::int32_t FManufacturerID = 0;
    std::string FManufacturer;
    std::string FPartNumber;
    std::string FDescription;
    std::string FLink;
    std::string FImage;
    std::string FInstructions;
    std::string FApplicationNotes;
    std::string FCreateDate;
    std::string FUpdatedate;
    bool FUniversal = false;
    std::unique_ptr<hvIntegerArray> FAttributeGroups;
    std::int32_t FVehicleId = -1;
    ThvCustomProductList* FOwnerList = nullptr;
};

// A list of products, owning them, in the order added.
class ThvCustomProductList {
public:
    ThvCustomProductList();
    virtual ~ThvCustomProductList();
    ThvCustomProductList(const ThvCustomProductList&) = delete;
    ThvCustomProductList& operator=(const ThvCustomProductList&) = delete;

    // A new product (VehicleId -1).
    ThvProduct* Add();
    ThvProduct* AddProduct(std::unique_ptr<ThvProduct> Product);
    int Count() const { return FItems.Count(); }
    ThvProduct* GetItem(int Index) const { return FItems.At(Index); }
    void Clear();
    // The index of the first product with that ProductID; -1 when absent.
    int IndexOfProductId(std::int32_t ProductID) const { return FItems.IndexOfFirst(ProductID); }

    ThvSessionManager* SessionManager() const { return FSessionManager; }
    void SetSessionManager(ThvSessionManager* Manager) { FSessionManager = Manager; }
    IhvProductLoader* ProductLoader() const { return FProductLoader; }
    void SetProductLoader(IhvProductLoader* Loader) { FProductLoader = Loader; }
    // Set only through SetLoaded; 0 at creation.
    std::int32_t Loaded() const { return FLoaded; }
    void SetLoaded(std::int32_t Value) { FLoaded = Value; }

    // Called by a product of this list whose ProductID changed.
    void ProductIdChanged(const ThvProduct* Product, std::int32_t OldId);

protected:
    IhvProductLoader& RequireLoader() const;
    // Clears the list and appends one product per record (VehicleId -1).
    void FillFromArray(const hvProduct4Array* Products);

private:
    structures_detail::TItemsById<ThvProduct, &ThvProduct::ProductID> FItems;
    ThvSessionManager* FSessionManager = nullptr;
    IhvProductLoader* FProductLoader = nullptr;
    std::int32_t FLoaded = 0;
};

// The products of one category.
class ThvProductList : public ThvCustomProductList {
public:
    ThvProductCategory* Category() const { return FCategory; }
    void SetCategory(ThvProductCategory* Category) { FCategory = Category; }

    // Replaces the list by the category's products from the product service
    // (VehicleId -1); does not set Loaded. A failed call raises and leaves
    // the list as it was.
    void LoadProducts();

private:
    ThvProductCategory* FCategory = nullptr;
};

// The result of one product search; the caller that asked for it owns it.
class ThvProductSearchResults : public ThvCustomProductList {
public:
    // Replaces the list by the products matching Text, sent as one term.
    void Search(const std::string& Text);
};

// --- Categories ----------------------------------------------------------------

class ThvProductCategory : public TXObject {
    TORVANE_XOBJECT(ThvProductCategory)
public:
    ThvProductCategory();
    ~ThvProductCategory() override;

    ThvProductCategoryList& Categories() const { return *FCategories; }
    ThvProductList& Products() const { return *FProducts; }

    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& Value) { FCategory = Value; }
    const std::string& FlattenedName() const { return FFlattenedName; }
    void SetFlattenedName(const std::string& Value) { FFlattenedName = Value; }
    std::int32_t CategoryId() const { return FCategoryId; }
    void SetCategoryId(std::int32_t Value);
    TDateTime CreateDate() const { return FCreateDate; }
    void SetCreateDate(TDateTime Value) { FCreateDate = Value; }
    bool HasProducts() const { return FHasProducts; }
    void SetHasProducts(bool Value) { FHasProducts = Value; }
    bool HasNonUniversalProducts() const { return FHasNonUniversalProducts; }
    void SetHasNonUniversalProducts(bool Value) { FHasNonUniversalProducts = Value; }
    std::int32_t ParentCategoryId() const { return FParentCategoryId; }
    void SetParentCategoryId(std::int32_t Value) { FParentCategoryId = Value; }
    TDateTime UpdateDate() const { return FUpdateDate; }
    void SetUpdateDate(TDateTime Value) { FUpdateDate = Value; }

    // 1 once a vehicle's product was merged into the category; 0 at creation.
    std::int32_t HasVehicleProducts() const { return FHasVehicleProducts; }
    void SetHasVehicleProducts(std::int32_t Value);
    ThvProductCategoryList* OwnerList() const { return FOwnerList; }
    void SetOwnerList(ThvProductCategoryList* List) { FOwnerList = List; }
    ThvSessionManager* SessionManager() const { return FSessionManager; }
    // Stores it and hands it to Categories and Products.
    void SetSessionManager(ThvSessionManager* Manager);
    IhvProductLoader* ProductLoader() const { return FProductLoader; }
    // Stores it and hands it to Categories and Products.
    void SetProductLoader(IhvProductLoader* Loader);

    // Its Products hold a product, or (depth first) a category below does.
    bool HasLoadedProducts() const;

private:
    // Declared so that destruction frees Categories, then Products.
    std::unique_ptr<ThvProductList> FProducts;
    std::unique_ptr<ThvProductCategoryList> FCategories;
    std::string FCategory;
    std::string FFlattenedName;
    std::int32_t FCategoryId = 0;
    TDateTime FCreateDate = 0;
    bool FHasProducts = false;
    bool FHasNonUniversalProducts = false;
    std::int32_t FParentCategoryId = 0;
    TDateTime FUpdateDate = 0;
    std::int32_t FHasVehicleProducts = 0;
    ThvProductCategoryList* FOwnerList = nullptr;
    ThvSessionManager* FSessionManager = nullptr;
    IhvProductLoader* FProductLoader = nullptr;
};

// The categories of one level. The data module's top list holds the root
// category "Products" (CategoryId 0). Items, Delete, IndexOfId, FindById, the
// session manager and the owning category come from TCategoryListBase.
class ThvProductCategoryList : public TCategoryListBase<ThvProductCategory> {
    TORVANE_XOBJECT(ThvProductCategoryList)
public:
    ThvProductCategoryList();
    ~ThvProductCategoryList() override;

    // A new category with this list as owner, the list's session manager and
    // loader.
    ThvProductCategory* Add();
    TXObject* NewItem() override { return Add(); }

    // Replaces the items by the array's tree (a record with HasCategories
    // false gets no sub-categories; Deleted is not read).
    void LoadFromArray(const hvProductCategory4Array& Categories);
    // A new search result with this list's session manager and loader,
    // filled by its Search; the caller owns it.
    std::unique_ptr<ThvProductSearchResults> Search(const std::string& Text) const;

    IhvProductLoader* ProductLoader() const { return FProductLoader; }
    void SetProductLoader(IhvProductLoader* Loader) { FProductLoader = Loader; }

private:
    IhvProductLoader* FProductLoader = nullptr;
};

// --- Manufacturers -------------------------------------------------------------

class ThvManufacturer {
public:
    virtual ~ThvManufacturer() = default;

    std::int32_t ManufacturerID = 0;
    std::string Manufacturer;
    std::string Website;
    std::string Address1;
    std::string Address2;
    std::string City;
    std::string Region;
    std::string Country;
    std::string PostalCode;
    std::string Phone;
    std::string Fax;
    std::string Email;

    // Copies the twelve fields above (an hvProductManufacturer2 through its
    // hvProductManufacturer part).
    void LoadFromStruct(const hvProductManufacturer& Record);
};

class ThvManufacturerList {
public:
    ThvManufacturerList() = default;
    virtual ~ThvManufacturerList() = default;
    ThvManufacturerList(const ThvManufacturerList&) = delete;
    ThvManufacturerList& operator=(const ThvManufacturerList&) = delete;

    ThvManufacturer* Add() { return FItems.Append(std::make_unique<ThvManufacturer>()); }
    ThvManufacturer* AddManufacturer(std::unique_ptr<ThvManufacturer> Manufacturer);
    int Count() const { return FItems.Count(); }
    ThvManufacturer* GetItem(int Index) const { return FItems.At(Index); }
    void Clear() { FItems.Clear(); }
    // The index of the first manufacturer with that id; -1 when absent.
    int IndexOfId(std::int32_t ManufacturerID) const;

    // Replaces the list by every manufacturer of the product service (only
    // when the service answers true; else the list ends empty). A failed call
    // raises and leaves the list as it was.
    void LoadAll();
    // Replaces the list by the manufacturers to show; likewise.
    void LoadVisible();
    // Fetches, in one call, the manufacturers of Ids that the list does not
    // hold yet and appends them in order; no call when none is missing.
    void AddMissing(const hvIntegerArray& Ids);

    ThvSessionManager* SessionManager() const { return FSessionManager; }
    void SetSessionManager(ThvSessionManager* Manager) { FSessionManager = Manager; }
    IhvProductLoader* ProductLoader() const { return FProductLoader; }
    void SetProductLoader(IhvProductLoader* Loader) { FProductLoader = Loader; }
    // One flag for both LoadAll and LoadVisible; 0 at creation.
    std::int32_t Loaded() const { return FLoaded; }
    void SetLoaded(std::int32_t Value) { FLoaded = Value; }

private:
    IhvProductLoader& RequireLoader() const;

    structures_detail::TOwnedItems<ThvManufacturer> FItems;
    ThvSessionManager* FSessionManager = nullptr;
    IhvProductLoader* FProductLoader = nullptr;
    std::int32_t FLoaded = 0;
};

} // namespace torvane
