#pragma once
// The document structure: the client-side model of the maker's document
// library. A tree of document categories (the same for every vehicle, kept in
// the structure cache "Structure/DocumentStructure.xml"), under each category
// the list of its documents, and the lists a document search returns.
//
// Only the categories are TXObjects and so part of the cache; documents,
// vehicle marks (VehicleId), Loaded markers and HasVehicleDocuments start
// empty after a cache load.
//
// FindById on a category list answers from an index by id (rebuilt after the
// tree changed shape or ids) and IndexOfDocumentId from positions kept by id,
// so merging a vehicle's documents costs no walk per document.
//
// The document service calls (the documents of a category, the search) go
// through IhvDocumentLoader, which the lists receive and hand down like the
// session manager; they are loaded by the caller.
#include <cstdint>
#include <memory>
#include <string>

#include "guide/core/hvStructureSupport.h"
#include "remote/common/hvCommon_Intf.h"
#include "remote/vehicles/hvVehicleList.h"
#include "utils/XObjects.h"

namespace torvane {

class ThvDocument;
class ThvDocumentCategory;
class ThvDocumentCategoryList;
class ThvCustomDocumentList;

// The document service as the lists call it, without the session id: an
// implementation over the service client passes the session manager's
// session id first. Loaded by the caller; the caller frees nothing it gets
// back from here (the lists take ownership of the answers).
class IhvDocumentLoader {
public:
    virtual ~IhvDocumentLoader() = default;
    // GetDocuments5: the documents of one category.
    virtual std::unique_ptr<hvDocument6Array> GetDocuments5(ThvSessionManager* SessionManager, std::int32_t CategoryId,
                                                            const hvDocumentRequest& Request) = 0;
    // SearchAllDocuments5: the documents matching the terms.
    virtual std::unique_ptr<hvDocument6Array> SearchAllDocuments5(ThvSessionManager* SessionManager,
                                                                  const hvStringArray& Terms,
                                                                  const hvDocumentRequest& Request) = 0;
};

// --- Documents -----------------------------------------------------------------

class ThvDocumentAppService {
public:
    virtual ~ThvDocumentAppService() = default;
    const std::string& AppServiceId() const { return FAppServiceId; }
    void SetAppServiceId(const std::string& Value) { FAppServiceId = Value; }
    bool Deleted() const { return FDeleted; }
    void SetDeleted(bool Value) { FDeleted = Value; }
    void AssignFromStruct(const hvDocumentAppService& AppService);

private:
    std::string FAppServiceId;
    bool FDeleted = false;
};

class ThvDocumentAppServiceList {
public:
    virtual ~ThvDocumentAppServiceList() = default;
    ThvDocumentAppService* Add() { return FItems.Append(std::make_unique<ThvDocumentAppService>()); }
    ThvDocumentAppService* AddItem(std::unique_ptr<ThvDocumentAppService> Item);
    int Count() const { return FItems.Count(); }
    ThvDocumentAppService* GetItem(int Index) const { return FItems.At(Index); }
    void Clear() { FItems.Clear(); }
    void SetCapacity(int Capacity) { FItems.SetCapacity(Capacity); }
    // Clears the list and appends one item per element, in order.
    void LoadFromArray(const hvDocumentAppServiceArray& AppServices);

private:
    structures_detail::TOwnedItems<ThvDocumentAppService> FItems;
};

class ThvDocument {
public:
    ThvDocument();
    virtual ~ThvDocument();
    ThvDocument(const ThvDocument&) = delete;
    ThvDocument& operator=(const ThvDocument&) = delete;

    std::int32_t DocumentID() const { return FDocumentID; }
    void SetDocumentID(std::int32_t Value);
    std::int32_t CategoryID() const { return FCategoryID; }
    void SetCategoryID(std::int32_t Value) { FCategoryID = Value; }
    // Both stored upper-cased (ASCII letters only).
    const std::string& DocumentName() const { return FDocumentName; }
    void SetDocumentName(const std::string& Value);
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value);
    // The date texts as the server sent them.
    const std::string& CreateDate() const { return FCreateDate; }
    void SetCreateDate(const std::string& Value) { FCreateDate = Value; }
    const std::string& UpdateDate() const { return FUpdateDate; }
    void SetUpdateDate(const std::string& Value) { FUpdateDate = Value; }
    bool Publish() const { return FPublish; }
    void SetPublish(bool Value) { FPublish = Value; }
    bool Universal() const { return FUniversal; }
    void SetUniversal(bool Value) { FUniversal = Value; }
    bool VehicleImage() const { return FVehicleImage; }
    void SetVehicleImage(bool Value) { FVehicleImage = Value; }
    // The vehicle for which the document is listed; -1 (none) at creation.
    std::int32_t VehicleId() const { return FVehicleId; }
    void SetVehicleId(std::int32_t Id) { FVehicleId = Id; }

    // The vehicles the document applies to (a vehicle tree, no remote call).
    ThvVehicleList& Vehicles() const { return *FVehicles; }
    ThvDocumentAppServiceList& AppServices() const { return *FAppServices; }

    ThvCustomDocumentList* OwnerList() const { return FOwnerList; }
    void SetOwnerList(ThvCustomDocumentList* List) { FOwnerList = List; }
    ThvSessionManager* SessionManager() const { return FSessionManager; }
    void SetSessionManager(ThvSessionManager* Manager) { FSessionManager = Manager; }

    // Fills every kept field of the record (CompanyId is not kept); VehicleId,
    // OwnerList and SessionManager stay.
    void LoadFromStruct(const hvDocument6& Document);
    // Copies DocumentID, CategoryID, DocumentName, FileName, CreateDate,
    // UpdateDate, Publish, VehicleId and SessionManager.
    void Assign(const ThvDocument& Source);

private:
    std::int32_t FDocumentID = 0;
    std::int32_t FCategoryID = 0;
    std::string FDocumentName;
    std::string FFileName;
    std::string FCreateDate;
    std::string FUpdateDate;
    bool FPublish = false;
    bool FUniversal = false;
    bool FVehicleImage = false;
    std::int32_t FVehicleId = -1;
    std::unique_ptr<ThvVehicleList> FVehicles;
    std::unique_ptr<ThvDocumentAppServiceList> FAppServices;
    ThvCustomDocumentList* FOwnerList = nullptr;
    ThvSessionManager* FSessionManager = nullptr;
};

// A list of documents, owning them, in the order added.
class ThvCustomDocumentList {
public:
    ThvCustomDocumentList();
    virtual ~ThvCustomDocumentList();
    ThvCustomDocumentList(const ThvCustomDocumentList&) = delete;
    ThvCustomDocumentList& operator=(const ThvCustomDocumentList&) = delete;

    // A new document (VehicleId -1) with this list as owner and the list's
    // session manager.
    ThvDocument* Add();
    ThvDocument* AddDocument(std::unique_ptr<ThvDocument> Document);
    int Count() const { return FItems.Count(); }
    ThvDocument* GetItem(int Index) const { return FItems.At(Index); }
    void Clear();
    void SetCapacity(int Capacity) { FItems.SetCapacity(Capacity); }
    // The index of the first document with that DocumentID; -1 when absent.
    int IndexOfDocumentId(std::int32_t DocumentId) const { return FItems.IndexOfFirst(DocumentId); }

    // Clears the list, then one document per element (VehicleId -1), in order.
    void LoadFromArray(const hvDocument6Array& Documents);
    // Searches with the one term Text (not split into words).
    void Search(const std::string& Text, bool Vehicles, bool AppServices);
    // Replaces the list by the documents matching the terms.
    void SearchTerms(const hvStringArray& Terms, bool Vehicles, bool AppServices);

    ThvSessionManager* SessionManager() const { return FSessionManager; }
    void SetSessionManager(ThvSessionManager* Manager) { FSessionManager = Manager; }
    IhvDocumentLoader* DocumentLoader() const { return FDocumentLoader; }
    void SetDocumentLoader(IhvDocumentLoader* Loader) { FDocumentLoader = Loader; }
    // 1 once a navigator has loaded the category's documents; 0 at creation.
    std::int32_t Loaded() const { return FLoaded; }
    void SetLoaded(std::int32_t Value) { FLoaded = Value; }

    // Called by a document of this list whose DocumentID changed.
    void DocumentIdChanged(const ThvDocument* Document, std::int32_t OldId);

protected:
    // The loader, or an error when none was handed in.
    IhvDocumentLoader& RequireLoader() const;

private:
    structures_detail::TItemsById<ThvDocument, &ThvDocument::DocumentID> FItems;
    ThvSessionManager* FSessionManager = nullptr;
    IhvDocumentLoader* FDocumentLoader = nullptr;
    std::int32_t FLoaded = 0;
};

// The documents of one category.
class ThvDocumentList : public ThvCustomDocumentList {
public:
    // The category whose documents the list holds (kept equal to the owning
    // category's CategoryId).
    std::int32_t CategoryId() const { return FCategoryId; }
    void SetCategoryId(std::int32_t Id) { FCategoryId = Id; }
    ThvDocumentCategory* Category() const { return FCategory; }
    void SetCategory(ThvDocumentCategory* Category) { FCategory = Category; }

    // Reloads the documents of the category from the document service; the
    // documents listed again keep their VehicleId marks, new ones get -1. A
    // failed call raises and leaves the list as it was.
    void LoadDocuments(bool Vehicles, bool AppServices);

private:
    std::int32_t FCategoryId = 0;
    ThvDocumentCategory* FCategory = nullptr;
};

// The result of one search; the caller that asked for it owns it.
class ThvDocumentSearchResults : public ThvCustomDocumentList {};

// --- Categories ----------------------------------------------------------------

class ThvDocumentCategory : public TXObject {
    TORVANE_XOBJECT(ThvDocumentCategory)
public:
    ThvDocumentCategory();
    ~ThvDocumentCategory() override;

    ThvDocumentCategoryList& Categories() const { return *FCategories; }
    ThvDocumentList& Documents() const { return *FDocuments; }

    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& Value) { FCategory = Value; }
    std::int32_t CategoryId() const { return FCategoryId; }
    // Also the CategoryId of Documents and the ParentCategoryId of Categories.
    void SetCategoryId(std::int32_t Value);
    const std::string& CreateDate() const { return FCreateDate; }
    void SetCreateDate(const std::string& Value) { FCreateDate = Value; }
    bool HasDocuments() const { return FHasDocuments; }
    void SetHasDocuments(bool Value) { FHasDocuments = Value; }
    std::int32_t ParentCategoryId() const { return FParentCategoryId; }
    void SetParentCategoryId(std::int32_t Value) { FParentCategoryId = Value; }
    const std::string& UpdateDate() const { return FUpdateDate; }
    void SetUpdateDate(const std::string& Value) { FUpdateDate = Value; }

    // 1 once a vehicle's document was merged into the category; 0 at creation.
    std::int32_t HasVehicleDocuments() const { return FHasVehicleDocuments; }
    void SetHasVehicleDocuments(std::int32_t Value) { FHasVehicleDocuments = Value; }
    ThvDocumentCategoryList* OwnerList() const { return FOwnerList; }
    void SetOwnerList(ThvDocumentCategoryList* List) { FOwnerList = List; }
    ThvSessionManager* SessionManager() const { return FSessionManager; }
    // Stores it and hands it to Categories and Documents.
    void SetSessionManager(ThvSessionManager* Manager);
    IhvDocumentLoader* DocumentLoader() const { return FDocumentLoader; }
    // Stores it and hands it to Categories and Documents.
    void SetDocumentLoader(IhvDocumentLoader* Loader);

    // CategoryId, Category, ParentCategoryId, HasDocuments, CreateDate and
    // UpdateDate from the record (Deleted and HasCategories are not kept).
    void AssignFromStruct(const hvDocumentCategory2& Category);
    // Documents is not empty, or a sub-category (in order, depth first)
    // contains documents.
    bool ContainsDocuments() const;

private:
    std::unique_ptr<ThvDocumentList> FDocuments;
    std::unique_ptr<ThvDocumentCategoryList> FCategories;
    std::string FCategory;
    std::int32_t FCategoryId = 0;
    std::string FCreateDate;
    bool FHasDocuments = false;
    std::int32_t FParentCategoryId = 0;
    std::string FUpdateDate;
    std::int32_t FHasVehicleDocuments = 0;
    ThvDocumentCategoryList* FOwnerList = nullptr;
    ThvSessionManager* FSessionManager = nullptr;
    IhvDocumentLoader* FDocumentLoader = nullptr;
};

// The categories of one level. The data module's top list holds the root
// category "Documents" (CategoryId 0). Items, Delete, IndexOfId, FindById,
// the session manager and the owning category come from TCategoryListBase.
class ThvDocumentCategoryList : public TCategoryListBase<ThvDocumentCategory> {
    TORVANE_XOBJECT(ThvDocumentCategoryList)
public:
    ThvDocumentCategoryList();
    ~ThvDocumentCategoryList() override;

    // A new category with this list as owner, the list's session manager,
    // loader and ParentCategoryId.
    ThvDocumentCategory* Add();
    TXObject* NewItem() override { return Add(); }
    void SetCapacity(int Capacity) { FItems.SetCapacity(Capacity); }

    // Replaces the items by the array's tree (elements marked Deleted too; a
    // record with HasCategories false gets no sub-categories).
    void LoadFromArray(const hvDocumentCategory2Array& Categories);
    // A new search result, with this list's session manager and loader,
    // filled by a server search for Text; the caller owns it.
    std::unique_ptr<ThvDocumentSearchResults> Search(const std::string& Text, bool Vehicles, bool AppServices) const;

    IhvDocumentLoader* DocumentLoader() const { return FDocumentLoader; }
    void SetDocumentLoader(IhvDocumentLoader* Loader) { FDocumentLoader = Loader; }
    std::int32_t ParentCategoryId() const { return FParentCategoryId; }
    void SetParentCategoryId(std::int32_t Id) { FParentCategoryId = Id; }

private:
    std::int32_t FParentCategoryId = 0;
    IhvDocumentLoader* FDocumentLoader = nullptr;
};

} // namespace torvane
