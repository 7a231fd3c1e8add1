/*
 * Holds the document catalogue as a tree: categories own a list of documents and a list of
 * subcategories, and both are filled from the service's records. Session manager, loader and
 * category id are pushed from a category into its two lists, which hand them to the entries they
 * add, so they should be set before loading. Loads and searches go through the borrowed loader and
 * replace a list's content only after the call has returned. Documents report id changes to their
 * owning list, and category changes signal the tree through TouchTree.
 */
#include "guide/core/hvDocumentStructure.h"

#include <unordered_map>

#include "platform/SysUtils.h"

namespace torvane {

using structures_detail::TouchTree;

// Publishes the properties under their text names. Categories is given a getter alone, so the list
// cannot be replaced through this table.
TORVANE_XOBJECT_PROPERTIES(ThvDocumentCategory, TXObject, XProp("Categories", &ThvDocumentCategory::Categories),
                           XProp("Category", &ThvDocumentCategory::Category, &ThvDocumentCategory::SetCategory),
                           XProp("CategoryId", &ThvDocumentCategory::CategoryId, &ThvDocumentCategory::SetCategoryId),
                           XProp("CreateDate", &ThvDocumentCategory::CreateDate, &ThvDocumentCategory::SetCreateDate),
                           XProp("HasDocuments", &ThvDocumentCategory::HasDocuments,
                                 &ThvDocumentCategory::SetHasDocuments),
                           XProp("ParentCategoryId", &ThvDocumentCategory::ParentCategoryId,
                                 &ThvDocumentCategory::SetParentCategoryId),
                           XProp("UpdateDate", &ThvDocumentCategory::UpdateDate, &ThvDocumentCategory::SetUpdateDate))

TORVANE_XOBJECT_PROPERTIES(ThvDocumentCategoryList, TXList)

namespace {

// A document request with the two flags, for one call.
std::unique_ptr<hvDocumentRequest> MakeRequest(bool vehicles, bool appServices) {
    // The caller owns the request and has to keep it alive until the loader call returns, because
    // the loader gets it by reference.
    auto request = std::make_unique<hvDocumentRequest>();
    request->Vehicles = vehicles;
    request->AppServices = appServices;
    return request;
}

} // namespace

// --- App services ------------------------------------------------------------------

void ThvDocumentAppService::AssignFromStruct(const hvDocumentAppService& AppService) {
    SetAppServiceId(AppService.AppServiceId);
    SetDeleted(AppService.Deleted);
}

ThvDocumentAppService* ThvDocumentAppServiceList::AddItem(std::unique_ptr<ThvDocumentAppService> Item) {
    // A null item is refused and adds nothing. Otherwise the list takes ownership and the returned
    // pointer is borrowed from it.
    if (!Item)
        return nullptr;
    return FItems.Append(std::move(Item));
}

void ThvDocumentAppServiceList::LoadFromArray(const hvDocumentAppServiceArray& AppServices) {
    // Loading replaces the content; null elements of the array are passed over, so the list can
    // end up shorter than the array.
    Clear();
    SetCapacity(AppServices.Count());
    for (int i = 0; i < AppServices.Count(); ++i)
        if (const hvDocumentAppService* element = AppServices.GetItems(i))
            Add()->AssignFromStruct(*element);
}

// --- ThvDocument -------------------------------------------------------------------

ThvDocument::ThvDocument()
    : FVehicles(std::make_unique<ThvVehicleList>()), FAppServices(std::make_unique<ThvDocumentAppServiceList>()) {}

ThvDocument::~ThvDocument() = default;

void ThvDocument::SetDocumentID(std::int32_t Value) {
    if (FDocumentID == Value)
        return;
    const std::int32_t old = FDocumentID;
    // The new id is stored before the list is told, and the old one travels as an argument. Going
    // from 5 to 9, the list is called with 5 while DocumentID() already answers 9.
    FDocumentID = Value;
    if (FOwnerList)
        FOwnerList->DocumentIdChanged(this, old);
}

// Stored in upper case, "Brake.pdf" as "BRAKE.PDF", so comparisons with the stored name must use
// upper case too.
void ThvDocument::SetDocumentName(const std::string& Value) { FDocumentName = UpperCaseAscii(Value); }

void ThvDocument::SetFileName(const std::string& Value) { FFileName = UpperCaseAscii(Value); }

void ThvDocument::LoadFromStruct(const hvDocument6& Document) {
    SetCreateDate(Document.CreateDate);
    SetUpdateDate(Document.UpdateDate);
    SetDocumentName(Document.DocumentName);
    SetFileName(Document.FileName);
    SetPublish(Document.Publish);
    SetCategoryID(Document.CategoryID);
    // Goes through the setter because the document is usually in a list already, which must learn
    // its new id.
    SetDocumentID(Document.DocumentID);
    SetUniversal(Document.Universal);
    SetVehicleImage(Document.VehicleImage);
    // The nested arrays are read without creating them on the record.
    auto& record = const_cast<hvDocument6&>(Document);
    FVehicles->LoadFromVehicles(Document.IsFieldAssigned("Vehicles") ? record.GetVehicles() : nullptr);
    // Cleared even when the record brings no services, so a reloaded document does not keep those
    // of its earlier record.
    FAppServices->Clear();
    if (Document.IsFieldAssigned("AppServices"))
        FAppServices->LoadFromArray(*record.GetAppServices());
}

// The target stays in its own list, and that list hears of the new id through SetDocumentID.
// Assigning a document to itself does nothing.
void ThvDocument::Assign(const ThvDocument& Source) {
    if (&Source == this)
        return;
    SetDocumentID(Source.DocumentID());
    SetCategoryID(Source.CategoryID());
    SetDocumentName(Source.DocumentName());
    SetFileName(Source.FileName());
    SetCreateDate(Source.CreateDate());
    SetUpdateDate(Source.UpdateDate());
    SetPublish(Source.Publish());
    SetVehicleId(Source.VehicleId());
    SetSessionManager(Source.SessionManager());
}

// --- ThvCustomDocumentList ---------------------------------------------------------

ThvCustomDocumentList::ThvCustomDocumentList() = default;

ThvCustomDocumentList::~ThvCustomDocumentList() = default;

ThvDocument* ThvCustomDocumentList::Add() { return AddDocument(std::make_unique<ThvDocument>()); }

ThvDocument* ThvCustomDocumentList::AddDocument(std::unique_ptr<ThvDocument> Document) {
    if (!Document)
        return nullptr;
    // The owner is set on the way in, so later id changes find their way back to this list. A null
    // document is refused before anything is touched.
    Document->SetOwnerList(this);
    Document->SetSessionManager(FSessionManager);
    return FItems.Append(std::move(Document));
}

void ThvCustomDocumentList::Clear() { FItems.Clear(); }

void ThvCustomDocumentList::DocumentIdChanged(const ThvDocument* Document, std::int32_t OldId) {
    FItems.IdChanged(Document, OldId);
}

void ThvCustomDocumentList::LoadFromArray(const hvDocument6Array& Documents) {
    Clear();
    SetCapacity(Documents.Count());
    for (int i = 0; i < Documents.Count(); ++i)
        if (const hvDocument6* element = Documents.GetItems(i))
            Add()->LoadFromStruct(*element);
    // Fits the capacity to what was really added: 10 elements with 2 nulls leave 8 documents.
    SetCapacity(Count());
}

IhvDocumentLoader& ThvCustomDocumentList::RequireLoader() const {
    // Raises before the caller has changed its list, so an unconnected list keeps its content.
    if (!FDocumentLoader)
        throw Exception("The document service is not connected to this document list.");
    return *FDocumentLoader;
}

void ThvCustomDocumentList::Search(const std::string& Text, bool Vehicles, bool AppServices) {
    hvStringArray terms;
    // The text is sent as one term and is not split: "brake pad" stays a single entry.
    terms.Add(Text);
    SearchTerms(terms, Vehicles, AppServices);
}

void ThvCustomDocumentList::SearchTerms(const hvStringArray& Terms, bool Vehicles, bool AppServices) {
    TWaitScope wait;
    IhvDocumentLoader& loader = RequireLoader();
    std::unique_ptr<hvDocument6Array> answer;
    {
        const auto request = MakeRequest(Vehicles, AppServices);
        // The old documents are still listed during this call, so one that raises leaves them in
        // place. An answer of null, by contrast, empties the list.
        answer = loader.SearchAllDocuments5(FSessionManager, Terms, *request);
    }
    if (answer)
        LoadFromArray(*answer);
    else
        Clear();
}

// --- ThvDocumentList ---------------------------------------------------------------

void ThvDocumentList::LoadDocuments(bool Vehicles, bool AppServices) {
    TWaitScope wait;
    IhvDocumentLoader& loader = RequireLoader();
    // The marks of the documents listed now (-1 included), by DocumentID.
    std::unordered_map<std::int32_t, std::int32_t> marks;
    for (int i = 0; i < Count(); ++i) {
        const ThvDocument* document = GetItem(i);
        // Zero means no mark and is not remembered. The marks are copied out as plain numbers
        // because the documents themselves are dropped by Clear() below.
        if (document->VehicleId() != 0)
            marks[document->DocumentID()] = document->VehicleId();
    }
    // The list is replaced only once the answer is here: a failed call keeps
    // the documents it held, the vehicle's merged ones among them.
    std::unique_ptr<hvDocument6Array> answer;
    {
        const auto request = MakeRequest(Vehicles, AppServices);
        answer = loader.GetDocuments5(SessionManager(), FCategoryId, *request);
    }
    Clear();
    if (answer) {
        SetCapacity(answer->Count());
        for (int i = 0; i < answer->Count(); ++i) {
            const hvDocument6* element = answer->GetItems(i);
            if (!element)
                continue;
            ThvDocument* document = Add();
            document->SetSessionManager(SessionManager());
            document->LoadFromStruct(*element);
            // LoadFromStruct does not set the vehicle id, so it is set here: loaded documents
            // start at -1 and the last loop puts back the marks they had before.
            document->SetVehicleId(-1);
        }
        SetCapacity(Count());
    }
    for (int i = 0; i < Count(); ++i) {
        ThvDocument* document = GetItem(i);
        // If document 12 was marked 7 and the answer holds 12 and 20, then 12 gets its 7 back and
        // 20 stays at -1. A marked document absent from the answer is not added again. After a
        // null answer the list is empty and this loop does nothing.
        auto mark = marks.find(document->DocumentID());
        if (mark != marks.end())
            document->SetVehicleId(mark->second);
    }
}

// --- ThvDocumentCategory -----------------------------------------------------------

ThvDocumentCategory::ThvDocumentCategory()
    : FDocuments(std::make_unique<ThvDocumentList>()), FCategories(std::make_unique<ThvDocumentCategoryList>()) {
    // This category owns both lists, so the pointer to itself that it hands them stays valid as
    // long as they exist.
    FDocuments->SetCategory(this);
    FCategories->SetOwnerCategory(this);
}

ThvDocumentCategory::~ThvDocumentCategory() = default;

void ThvDocumentCategory::SetCategoryId(std::int32_t Value) {
    // The lists get the id even when it is unchanged: LoadDocuments sends it to the service, and
    // subcategories added later take it as their parent id. TouchTree runs only for a real change.
    FDocuments->SetCategoryId(Value);
    FCategories->SetParentCategoryId(Value);
    if (FCategoryId != Value) {
        FCategoryId = Value;
        TouchTree();
    }
}

void ThvDocumentCategory::SetSessionManager(ThvSessionManager* Manager) {
    FSessionManager = Manager;
    // Passed on at once, so entries added to either list from now on receive the same manager.
    FCategories->SetSessionManager(Manager);
    FDocuments->SetSessionManager(Manager);
}

void ThvDocumentCategory::SetDocumentLoader(IhvDocumentLoader* Loader) {
    // The loader is borrowed, not owned: it has to outlive this category and both of its lists.
    FDocumentLoader = Loader;
    FCategories->SetDocumentLoader(Loader);
    FDocuments->SetDocumentLoader(Loader);
}

void ThvDocumentCategory::AssignFromStruct(const hvDocumentCategory2& Category) {
    SetCategoryId(Category.CategoryId);
    SetCategory(Category.Category);
    // Replaces the parent id that Add() took from the list with the one in the record.
    SetParentCategoryId(Category.ParentCategoryId);
    SetHasDocuments(Category.HasDocuments);
    SetCreateDate(Category.CreateDate);
    SetUpdateDate(Category.UpdateDate);
}

bool ThvDocumentCategory::ContainsDocuments() const {
    // Counts documents that are loaded, not the HasDocuments flag, so a category whose list was
    // never filled answers false. Subcategories are searched in depth and the first hit ends the
    // search.
    if (FDocuments->Count() > 0)
        return true;
    for (int i = 0; i < FCategories->GetCount(); ++i)
        if (FCategories->GetItem(i)->ContainsDocuments())
            return true;
    return false;
}

// --- ThvDocumentCategoryList -------------------------------------------------------

ThvDocumentCategoryList::ThvDocumentCategoryList() = default;

ThvDocumentCategoryList::~ThvDocumentCategoryList() = default;

ThvDocumentCategory* ThvDocumentCategoryList::Add() {
    ThvDocumentCategory* category = FItems.Append(std::make_unique<ThvDocumentCategory>());
    category->SetOwnerList(this);
    // Manager and loader are set before the caller sees the category, so nested lists filled
    // afterwards already have them to pass on.
    category->SetSessionManager(FSessionManager);
    category->SetDocumentLoader(FDocumentLoader);
    category->SetParentCategoryId(FParentCategoryId);
    TouchTree();
    return category;
}

void ThvDocumentCategoryList::LoadFromArray(const hvDocumentCategory2Array& Categories) {
    TWaitScope wait;
    Clear();
    SetCapacity(Categories.Count());
    for (int i = 0; i < Categories.Count(); ++i) {
        hvDocumentCategory2* element = Categories.GetItems(i);
        if (!element)
            continue;
        ThvDocumentCategory* category = Add();
        category->SetSessionManager(FSessionManager);
        // Must come before the nested load: it sets the category's id, which its subcategory list
        // gives to new entries as their parent id.
        category->AssignFromStruct(*element);
        // Each level loads the next one the same way, so a whole branch is finished before its
        // next sibling starts. Without the flag the nested array is not asked for.
        if (element->HasCategories)
            category->Categories().LoadFromArray(*element->GetCategories());
    }
    SetCapacity(GetCount());
}

std::unique_ptr<ThvDocumentSearchResults> ThvDocumentCategoryList::Search(const std::string& Text, bool Vehicles,
                                                                          bool AppServices) const {
    // The results are a list of their own that the caller owns; the tree is not changed. Manager
    // and loader must be set before Search, which raises when there is no loader.
    auto results = std::make_unique<ThvDocumentSearchResults>();
    results->SetSessionManager(FSessionManager);
    results->SetDocumentLoader(FDocumentLoader);
    results->Search(Text, Vehicles, AppServices);
    return results;
}

} // namespace torvane
