#pragma once
// What the product and document browse pages share without windows: the
// rows a page lists (subcategories first), their order outside search mode
// and the local search over the loaded items of a vehicle.
#include <string>
#include <vector>

#include "platform/SysUtils.h"

namespace torvane {

// The rows of one page: the subcategories, then the items.
template <class TRow> struct TBrowseRows {
    std::vector<TRow> Rows;
    // The leading rows that are subcategories.
    int SubcategoryCount = 0;

    // The row of a record (record = row number); null beyond the rows.
    const TRow* At(int index) const {
        return index >= 0 && index < static_cast<int>(Rows.size()) ? &Rows[static_cast<std::size_t>(index)] : nullptr;
    }
};

// Records a and b in a grid whose first subcategoryCount records are
// subcategories: -1 or 1 when only one of them is a subcategory (it goes
// first), 0 when both are of one kind.
inline int CompareSubcategoriesFirst(int a, int b, int subcategoryCount) {
    const bool aIsCategory = a < subcategoryCount;
    const bool bIsCategory = b < subcategoryCount;
    if (aIsCategory == bIsCategory)
        return 0;
    return aIsCategory ? -1 : 1;
}

namespace browse_detail {

template <class TCategories, class TItemsOf, class TMatch, class TResults>
void AddMatches(const TCategories& categories, const TItemsOf& itemsOf, const TMatch& matches,
                const std::string& upperTerm, TResults& results) {
    for (int c = 0; c < categories.GetCount(); ++c) {
        const auto& category = *categories.GetItem(c);
        const auto& items = itemsOf(category);
        for (int i = 0; i < items.Count(); ++i)
            if (matches(*items.GetItem(i), upperTerm))
                results.Add()->Assign(*items.GetItem(i));
        AddMatches(category.Categories(), itemsOf, matches, upperTerm, results);
    }
}

} // namespace browse_detail

// Adds to results a copy of every loaded item anywhere below the categories
// of root's categories (their own lists, then their subcategories) for which
// matches(item, upper-case term) holds; itemsOf(category) is a category's
// own list. An empty term finds nothing: nothing is contained in every text.
template <class TRoot, class TItemsOf, class TMatch, class TResults>
void AddLoadedMatches(const TRoot& root, const std::string& term, const TItemsOf& itemsOf, const TMatch& matches,
                      TResults& results) {
    if (term.empty())
        return;
    const std::string upper = UpperCaseAscii(term);
    for (int r = 0; r < root.GetCount(); ++r)
        browse_detail::AddMatches(root.GetItem(r)->Categories(), itemsOf, matches, upper, results);
}

} // namespace torvane
