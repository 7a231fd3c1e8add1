#pragma once
// What the product browse pages list and in which order, without windows:
// which manufacturers, products and subcategories are visible under the
// user's choices (unchecked manufacturers, universal products), the rows of
// a category or of search results, the local search over loaded products
// and the row comparison with its manufacturer ranking.
//
// The category-to-manufacturer maps are indexed by category id once per
// visibility object, so a visibility pass is linear in the subtree it walks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/core/uBrowseRows.h"
#include "platform/SysUtils.h"

namespace torvane {

class ThvCustomProductList;
class ThvProduct;
class ThvProductCategory;
class ThvProductCategoryList;
class ThvProductSearchResults;
class hvIntegerArray;
class hvIntegerIntegerArrayArray;

// The vehicle filter that lists catalogue and vehicle products alike.
inline constexpr std::int32_t kNoVehicleFilter = -1;
inline constexpr const char* kProductCategoryType = "Product Category";
inline constexpr const char* kSearchResultsType = "Search Results";
inline constexpr const char* kNoProductDescriptionText = "No description available at this time";

// A category-to-manufacturer map (entry id: a category id, items: the ids of
// manufacturers with products in it) looked up by category id; the first
// entry of an id counts, as a search from the front finds it.
class TCategoryManufacturerIndex {
public:
    explicit TCategoryManufacturerIndex(hvIntegerIntegerArrayArray* map);
    // The manufacturer ids of the category's entry; null without one.
    const hvIntegerArray* Find(std::int32_t categoryId) const;

private:
    std::unordered_map<std::int32_t, const hvIntegerArray*> entries_;
};

// The user's choices the visibility rules read.
struct TProductBrowseSettings {
    // "UniversalProducts": universal products are listed.
    bool ShowUniversalProducts = false;
    // The manufacturer's checked flag of the Rank store; empty: all checked.
    std::function<bool(std::int32_t manufacturerId)> ManufacturerChecked;
    // The maps of the vehicle filter in force: the whole catalogue's without
    // one, the current vehicle's with one.
    hvIntegerIntegerArrayArray* NonUniversalMap = nullptr;
    hvIntegerIntegerArrayArray* AllProductsMap = nullptr;
};

class TProductVisibility {
public:
    explicit TProductVisibility(TProductBrowseSettings settings);

    // Read once per manufacturer from the settings.
    bool IsManufacturerChecked(std::int32_t manufacturerId) const;
    // Its manufacturer is checked and it is not universal unless universal
    // products are shown.
    bool IsProductVisible(const ThvProduct& product) const;
    // Visible, and the filter is none or the product's vehicle.
    bool IsProductListed(const ThvProduct& product, std::int32_t vehicleFilter) const;
    // The subtree holds a loaded product listed for the filter, or the
    // non-universal map names a checked manufacturer for the category or a
    // descendant, or (universal products shown) the all-products map does.
    bool IsCategoryVisible(const ThvProductCategory& category, std::int32_t vehicleFilter) const;

private:
    bool HasCheckedManufacturer(const TCategoryManufacturerIndex& index, std::int32_t categoryId) const;

    TProductBrowseSettings settings_;
    TCategoryManufacturerIndex nonUniversal_;
    TCategoryManufacturerIndex allProducts_;
    mutable std::unordered_map<std::int32_t, bool> checked_;
};

// One grid record: a subcategory or a product, with the values it shows.
struct TProductRow {
    ThvProductCategory* Category = nullptr; // a subcategory row
    ThvProduct* Product = nullptr;          // a product row
    std::string Name;
    std::string Type;
    std::string Manufacturer;
    std::int32_t ManufacturerId = 0;
    std::string Description;
    TDateTime Created = 0;
    TDateTime Updated = 0;
};

using TProductRows = TBrowseRows<TProductRow>;

// "Category for distinguishing <singular, lower case> products".
std::string ProductCategoryDescription(const std::string& category);

// The visible subcategories of the category in their order, then the
// products of its own list listed for the filter, in list order. Product
// dates are read as "m/d/yyyy" (EConvertError for one that is not).
TProductRows ProductCategoryRows(const ThvProductCategory& category, std::int32_t vehicleFilter,
                                 const TProductVisibility& visibility);
// One row per visible product of the results, type "Search Results".
TProductRows ProductSearchRows(const ThvCustomProductList& results, const TProductVisibility& visibility);

// Copies of the loaded products, anywhere below the root list's categories,
// listed for that vehicle whose part number or description contains the
// term (ASCII letters without regard to case). An empty term finds nothing.
std::unique_ptr<ThvProductSearchResults> SearchLoadedProducts(const ThvProductCategoryList& root,
                                                              std::int32_t vehicleFilter, const std::string& term);

// The distinct manufacturer ids of the list's products, first seen first.
std::vector<std::int32_t> DistinctManufacturerIds(const ThvCustomProductList& products);

// The order of two manufacturers by rank (-1: unranked) and name; negative
// when the first goes first. The Rank store's order is passed in.
using TManufacturerRankOrder =
    std::function<int(std::int32_t rankA, const std::string& nameA, std::int32_t rankB, const std::string& nameB)>;

// The grid's row comparison over one set of rows. The manufacturers' ranks
// are read by ReadRanks (once per sort), not per comparison.
class TProductRowComparer {
public:
    TProductRowComparer() = default;
    TProductRowComparer(const TProductRows* rows, bool searchMode, TManufacturerRankOrder rankOrder);

    // Reads the rank of every product row's manufacturer (once per id).
    void ReadRanks(const std::function<std::int32_t(std::int32_t manufacturerId)>& rankOf);
    // result: the grid's own comparison of the two records' values (-1, 0,
    // 1). Outside search mode a subcategory goes before a product; on the
    // Manufacturer column two products go by rank and name.
    int Compare(int a, int b, int result, bool manufacturerColumn) const;

private:
    const TProductRows* rows_ = nullptr;
    bool searchMode_ = false;
    TManufacturerRankOrder rankOrder_;
    std::vector<std::int32_t> ranks_;
};

} // namespace torvane
