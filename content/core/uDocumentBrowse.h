#pragma once
// What the document browse pages list and in which order, without windows:
// which subcategories hold documents of a vehicle, the rows of a category or
// of search results, the local search over loaded documents and the row
// comparison (subcategories above documents).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/core/uBrowseRows.h"
#include "platform/SysUtils.h"

namespace torvane {

class ThvCustomDocumentList;
class ThvDocument;
class ThvDocumentCategory;
class ThvDocumentCategoryList;
class ThvDocumentSearchResults;

inline constexpr const char* kDocumentCategoryType = "Document Category";
// What a double-click on a document the server keeps no file for says.
inline constexpr const char* kDocumentWithoutFileText = "This document has no file to open.";

// True without a filter; otherwise when the category's own list or a
// subcategory's (recursively) holds a document of that vehicle.
bool HasDocuments(const ThvDocumentCategory& category, std::int32_t vehicleFilter);

// One grid record: a subcategory or a document, with the values it shows.
struct TDocumentRow {
    ThvDocumentCategory* Category = nullptr; // a subcategory row
    ThvDocument* Document = nullptr;         // a document row
    std::string Name;
    std::string Type;
    TDateTime Created = 0;
    TDateTime Modified = 0;
};

using TDocumentRows = TBrowseRows<TDocumentRow>;

// The subcategories with documents for the filter (all without one), then
// the documents of the category's own list for the filter, in list order.
// Dates are read as "m/d/yyyy" (EConvertError for one that is not).
TDocumentRows DocumentCategoryRows(const ThvDocumentCategory& category, std::int32_t vehicleFilter);
// One row per result.
TDocumentRows DocumentSearchRows(const ThvCustomDocumentList& results);

// Copies of the loaded documents, anywhere below the root list's
// categories, listed for that vehicle whose name (never the file name)
// contains the term (ASCII letters without regard to case). An empty term
// finds nothing.
std::unique_ptr<ThvDocumentSearchResults> SearchLoadedDocuments(const ThvDocumentCategoryList& root,
                                                                std::int32_t vehicleFilter, const std::string& term);

// The grid's comparison of records a and b given its own result: outside
// search mode a subcategory row (index below subcategoryCount) goes first.
int CompareDocumentRows(int a, int b, int result, int subcategoryCount, bool searchMode);

} // namespace torvane
