/*
 * Flattens one level of the document category tree, or a search result, into rows for a list,
 * optionally limited to one vehicle. Category pages put the subcategories first and record how
 * many there are, and the comparison relies on that count to keep them ahead of the documents. A
 * search copies matching documents into a list of its own, which is then turned into rows
 * separately. Rows hold the addresses of categories and documents, so the tree or the result list
 * has to outlive them.
 */
#include "content/core/uDocumentBrowse.h"

#include "guide/core/hvDocumentStructure.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {
constexpr std::int32_t kNoFilter = -1;

bool IsListed(const ThvDocument& document, std::int32_t vehicleFilter) {
    return vehicleFilter == kNoFilter || document.VehicleId() == vehicleFilter;
}

TDocumentRow DocumentRow(ThvDocument& document) {
    TDocumentRow row;
    row.Document = &document;
    row.Name = document.DocumentName();
    row.Type = GetFileTypeName(document.FileName());
    row.Created = USDateToDateTime(document.CreateDate());
    row.Modified = USDateToDateTime(document.UpdateDate());
    return row;
}
} // namespace

// Without a filter even an empty category counts. Otherwise the category's own documents are tried
// before the subcategories are descended into, stopping at the first match at any depth.
bool HasDocuments(const ThvDocumentCategory& category, std::int32_t vehicleFilter) {
    if (vehicleFilter == kNoFilter)
        return true;
    const ThvDocumentList& documents = category.Documents();
    for (int i = 0; i < documents.Count(); ++i)
        if (documents.GetItem(i)->VehicleId() == vehicleFilter)
            return true;
    const ThvDocumentCategoryList& children = category.Categories();
    for (int i = 0; i < children.GetCount(); ++i)
        if (HasDocuments(*children.GetItem(i), vehicleFilter))
            return true;
    return false;
}

TDocumentRows DocumentCategoryRows(const ThvDocumentCategory& category, std::int32_t vehicleFilter) {
    TDocumentRows result;
    const ThvDocumentCategoryList& children = category.Categories();
    const ThvDocumentList& documents = category.Documents();
    // An upper bound, since the filter may drop entries of both kinds.
    result.Rows.reserve(static_cast<std::size_t>(children.GetCount() + documents.Count()));
    for (int i = 0; i < children.GetCount(); ++i) {
        ThvDocumentCategory* child = children.GetItem(i);
        if (!HasDocuments(*child, vehicleFilter))
            continue;
        TDocumentRow row;
        row.Category = child;
        row.Name = child->Category();
        row.Type = kDocumentCategoryType;
        row.Created = USDateToDateTime(child->CreateDate());
        row.Modified = USDateToDateTime(child->UpdateDate());
        result.Rows.push_back(std::move(row));
    }
    // Taken between the two loops, so it counts only the subcategories listed: with three
    // children, one of them filtered out, it is 2 and the documents start at row 2.
    result.SubcategoryCount = static_cast<int>(result.Rows.size());
    for (int i = 0; i < documents.Count(); ++i)
        if (IsListed(*documents.GetItem(i), vehicleFilter))
            result.Rows.push_back(DocumentRow(*documents.GetItem(i)));
    return result;
}

// SubcategoryCount is left alone here, as search rows are all documents.
TDocumentRows DocumentSearchRows(const ThvCustomDocumentList& results) {
    TDocumentRows result;
    result.Rows.reserve(static_cast<std::size_t>(results.Count()));
    for (int i = 0; i < results.Count(); ++i)
        result.Rows.push_back(DocumentRow(*results.GetItem(i)));
    return result;
}

std::unique_ptr<ThvDocumentSearchResults> SearchLoadedDocuments(const ThvDocumentCategoryList& root,
                                                                std::int32_t vehicleFilter, const std::string& term) {
    auto results = std::make_unique<ThvDocumentSearchResults>();
    results->SetSessionManager(root.SessionManager());
    results->SetDocumentLoader(root.DocumentLoader());
    AddLoadedMatches(
        root, term, [](const ThvDocumentCategory& category) -> const ThvDocumentList& { return category.Documents(); },
        [vehicleFilter](const ThvDocument& document, const std::string& upperTerm) {
            // The term arrives already in upper case from AddLoadedMatches, so only the name is
            // converted before the substring test.
            return document.VehicleId() == vehicleFilter &&
                   UpperCaseAscii(document.DocumentName()).find(upperTerm) != std::string::npos;
        },
        *results);
    return results;
}

// Outside search mode the kind of row outranks the column's result: with two subcategories,
// records 1 and 4 give -1 whatever result says, while records 3 and 4 give result.
int CompareDocumentRows(int a, int b, int result, int subcategoryCount, bool searchMode) {
    if (searchMode)
        return result;
    const int order = CompareSubcategoriesFirst(a, b, subcategoryCount);
    return order != 0 ? order : result;
}

} // namespace torvane
