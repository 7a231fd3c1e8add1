/*
 * Decides which products and subcategories a browse page shows, builds their rows and orders them.
 * TProductVisibility combines the user's settings with two indexed maps, and the row builders ask
 * it about each candidate. The finished rows keep subcategories in front and record how many there
 * are; TProductRowComparer relies on that count and on row indexes, so it has to work with the
 * same unshifted rows. Ranks must be read through ReadRanks before a sort on the manufacturer
 * column, or the manufacturers compare as unranked. Rows and indexes borrow pointers, so the lists
 * and maps behind them must outlive them.
 */
#include "content/core/uProductBrowse.h"

#include "guide/core/hvProductStructure.h"
#include "remote/common/hvCommon_Intf.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

// --- the maps ----------------------------------------------------------------------

TCategoryManufacturerIndex::TCategoryManufacturerIndex(hvIntegerIntegerArrayArray* map) {
    // Without a map the index stays empty, and Find returns null for every category.
    if (!map)
        return;
    entries_.reserve(static_cast<std::size_t>(map->Count()));
    // emplace leaves an id that is already stored alone, which is what makes the first entry
    // count. Only the pointer to the entry's array is kept, not a copy.
    for (int i = 0; i < map->Count(); ++i)
        if (hvIntegerIntegerArray* entry = map->GetItems(i))
            entries_.emplace(entry->Id, entry->GetItems());
}

const hvIntegerArray* TCategoryManufacturerIndex::Find(std::int32_t categoryId) const {
    const auto found = entries_.find(categoryId);
    return found == entries_.end() ? nullptr : found->second;
}

// --- visibility --------------------------------------------------------------------

TProductVisibility::TProductVisibility(TProductBrowseSettings settings)
    : settings_(std::move(settings)), nonUniversal_(settings_.NonUniversalMap), allProducts_(settings_.AllProductsMap) {
}

// The first answer for a manufacturer is cached for the life of this object, so a flag changed
// later is seen only by a new TProductVisibility. Without a callback everything counts as checked
// and nothing is cached.
bool TProductVisibility::IsManufacturerChecked(std::int32_t manufacturerId) const {
    if (!settings_.ManufacturerChecked)
        return true;
    const auto found = checked_.find(manufacturerId);
    if (found != checked_.end())
        return found->second;
    const bool checked = settings_.ManufacturerChecked(manufacturerId);
    checked_.emplace(manufacturerId, checked);
    return checked;
}

bool TProductVisibility::IsProductVisible(const ThvProduct& product) const {
    return IsManufacturerChecked(product.ManufacturerID()) && (!product.Universal() || settings_.ShowUniversalProducts);
}

// With filter 7 only products whose VehicleId is 7 pass; with kNoVehicleFilter the vehicle is not
// looked at. The vehicle test comes first, so products of other vehicles cause no manufacturer
// lookup.
bool TProductVisibility::IsProductListed(const ThvProduct& product, std::int32_t vehicleFilter) const {
    return (vehicleFilter == kNoVehicleFilter || product.VehicleId() == vehicleFilter) && IsProductVisible(product);
}

bool TProductVisibility::HasCheckedManufacturer(const TCategoryManufacturerIndex& index,
                                                std::int32_t categoryId) const {
    // A category without an entry has no manufacturers to offer, so the answer is false even when
    // all manufacturers count as checked.
    const hvIntegerArray* ids = index.Find(categoryId);
    if (!ids)
        return false;
    for (int i = 0; i < ids->Count(); ++i)
        if (IsManufacturerChecked(ids->GetItems(i)))
            return true;
    return false;
}

// The filter is applied to loaded products only; the map lookups ignore it. The settings must
// therefore carry the maps that belong to the same filter, or categories of another vehicle would
// show up.
bool TProductVisibility::IsCategoryVisible(const ThvProductCategory& category, std::int32_t vehicleFilter) const {
    // One walk: each level tries its loaded products first, then its map
    // entries, then the levels below.
    const ThvProductList& products = category.Products();
    for (int i = 0; i < products.Count(); ++i)
        if (IsProductListed(*products.GetItem(i), vehicleFilter))
            return true;
    // The maps can make a category visible although none of its loaded products qualifies, so it
    // may be listed and yet yield no product rows.
    if (HasCheckedManufacturer(nonUniversal_, category.CategoryId()))
        return true;
    if (settings_.ShowUniversalProducts && HasCheckedManufacturer(allProducts_, category.CategoryId()))
        return true;
    const ThvProductCategoryList& children = category.Categories();
    // Recursion stops at the first visible descendant; a parent stays reachable even when only a
    // deeper level has something to show.
    for (int i = 0; i < children.GetCount(); ++i)
        if (IsCategoryVisible(*children.GetItem(i), vehicleFilter))
            return true;
    return false;
}

// --- rows --------------------------------------------------------------------------

std::string ProductCategoryDescription(const std::string& category) {
    return "Category for distinguishing " + LowerCaseAscii(Singularize(category)) + " products";
}

namespace {

TProductRow ProductRow(ThvProduct& product, const std::string& type) {
    TProductRow row;
    row.Product = &product;
    row.Name = product.PartNumber();
    row.Type = type;
    row.Manufacturer = product.Manufacturer();
    row.ManufacturerId = product.ManufacturerID();
    row.Description = product.Description().empty() ? std::string(kNoProductDescriptionText) : product.Description();
    // The dates are converted while the row is built and nothing here catches a failure, so one
    // unreadable date ends the whole row list, not just this row.
    row.Created = USDateToDateTime(product.CreateDate());
    row.Updated = USDateToDateTime(product.Updatedate());
    return row;
}

} // namespace

TProductRows ProductCategoryRows(const ThvProductCategory& category, std::int32_t vehicleFilter,
                                 const TProductVisibility& visibility) {
    TProductRows result;
    const ThvProductCategoryList& children = category.Categories();
    const ThvProductList& products = category.Products();
    // The records are counted once: no copying of rows as they grow.
    result.Rows.reserve(static_cast<std::size_t>(children.GetCount() + products.Count()));
    for (int i = 0; i < children.GetCount(); ++i) {
        ThvProductCategory* child = children.GetItem(i);
        if (!visibility.IsCategoryVisible(*child, vehicleFilter))
            continue;
        TProductRow row;
        row.Category = child;
        row.Name = child->Category();
        row.Type = kProductCategoryType;
        row.Description = ProductCategoryDescription(child->Category());
        row.Created = child->CreateDate();
        row.Updated = child->UpdateDate();
        result.Rows.push_back(std::move(row));
    }
    // This must be taken after the subcategories and before the products, and from the rows rather
    // than the children, because hidden children are skipped. With five children of which two are
    // hidden it is 3: rows 0 to 2 are subcategories and products start at 3.
    result.SubcategoryCount = static_cast<int>(result.Rows.size());
    for (int i = 0; i < products.Count(); ++i) {
        ThvProduct* product = products.GetItem(i);
        if (visibility.IsProductListed(*product, vehicleFilter))
            result.Rows.push_back(ProductRow(*product, category.Category()));
    }
    return result;
}

TProductRows ProductSearchRows(const ThvCustomProductList& results, const TProductVisibility& visibility) {
    TProductRows result;
    result.Rows.reserve(static_cast<std::size_t>(results.Count()));
    for (int i = 0; i < results.Count(); ++i) {
        ThvProduct* product = results.GetItem(i);
        // Only the visibility rules apply here; the vehicle is not tested again, so the results
        // must already be limited to the wanted one.
        if (visibility.IsProductVisible(*product))
            result.Rows.push_back(ProductRow(*product, kSearchResultsType));
    }
    return result;
}

// --- local search ------------------------------------------------------------------

std::unique_ptr<ThvProductSearchResults> SearchLoadedProducts(const ThvProductCategoryList& root,
                                                              std::int32_t vehicleFilter, const std::string& term) {
    auto results = std::make_unique<ThvProductSearchResults>();
    // The result list takes over the root list's session manager and product loader before matches
    // are added.
    results->SetSessionManager(root.SessionManager());
    results->SetProductLoader(root.ProductLoader());
    AddLoadedMatches(
        root, term, [](const ThvProductCategory& category) -> const ThvProductList& { return category.Products(); },
        [vehicleFilter](const ThvProduct& product, const std::string& upperTerm) {
            // The vehicle must match exactly: unlike in IsProductListed, kNoVehicleFilter is no
            // wildcard here. Only the product's texts are upper-cased, so the term has to arrive
            // in upper case.
            return product.VehicleId() == vehicleFilter &&
                   (UpperCaseAscii(product.PartNumber()).find(upperTerm) != std::string::npos ||
                    UpperCaseAscii(product.Description()).find(upperTerm) != std::string::npos);
        },
        *results);
    return results;
}

std::vector<std::int32_t> DistinctManufacturerIds(const ThvCustomProductList& products) {
    std::vector<std::int32_t> ids;
    std::unordered_map<std::int32_t, bool> seen;
    for (int i = 0; i < products.Count(); ++i) {
        const std::int32_t id = products.GetItem(i)->ManufacturerID();
        // emplace reports whether the id was new, so ids 5, 3, 5 give 5, 3.
        if (seen.emplace(id, true).second)
            ids.push_back(id);
    }
    return ids;
}

// --- row comparison ----------------------------------------------------------------

TProductRowComparer::TProductRowComparer(const TProductRows* rows, bool searchMode, TManufacturerRankOrder rankOrder)
    : rows_(rows), searchMode_(searchMode), rankOrder_(std::move(rankOrder)) {}

// ranks_ runs parallel to the rows, with -1 for subcategories, so it must be read again whenever
// the rows change.
void TProductRowComparer::ReadRanks(const std::function<std::int32_t(std::int32_t manufacturerId)>& rankOf) {
    ranks_.clear();
    if (!rows_)
        return;
    ranks_.assign(rows_->Rows.size(), -1);
    std::unordered_map<std::int32_t, std::int32_t> byId;
    for (std::size_t i = 0; i < rows_->Rows.size(); ++i) {
        const TProductRow& row = rows_->Rows[i];
        if (!row.Product)
            continue;
        auto found = byId.find(row.ManufacturerId);
        // byId keeps the rank per manufacturer, so rankOf is asked once for each distinct id
        // however many products share it.
        if (found == byId.end())
            found = byId.emplace(row.ManufacturerId, rankOf ? rankOf(row.ManufacturerId) : -1).first;
        ranks_[i] = found->second;
    }
}

int TProductRowComparer::Compare(int a, int b, int result, bool manufacturerColumn) const {
    if (!rows_)
        return result;
    // Search results have no leading subcategories, so in search mode the count is taken as 0 and
    // no row gets precedence.
    const int subcategories = searchMode_ ? 0 : rows_->SubcategoryCount;
    if (const int order = CompareSubcategoriesFirst(a, b, subcategories))
        return order;
    // Subcategories have no manufacturer to rank, so they keep the grid's own result, as do the
    // other columns.
    if (!manufacturerColumn || a < subcategories || !rankOrder_)
        return result;
    const auto count = rows_->Rows.size();
    // Indexes outside the rows fall back to the grid's result before anything is read from the
    // vector.
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= count || static_cast<std::size_t>(b) >= count)
        return result;
    // ranks_ is empty until ReadRanks has run; a row without a rank then counts as -1, unranked.
    const std::int32_t rankA = static_cast<std::size_t>(a) < ranks_.size() ? ranks_[a] : -1;
    const std::int32_t rankB = static_cast<std::size_t>(b) < ranks_.size() ? ranks_[b] : -1;
    const int order = rankOrder_(rankA, rows_->Rows[a].Manufacturer, rankB, rows_->Rows[b].Manufacturer);
    // The rank order may return any negative or positive number; it is reduced to the -1, 0 or 1
    // the grid's own result uses.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace torvane
