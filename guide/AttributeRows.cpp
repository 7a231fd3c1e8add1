/*
 * Flattens the attribute tree and the matching products into one list of rows, where each row
 * names its parent by index and parents stand before their children. The builder appends depth
 * first, and with blanks hidden it cuts off headings that gained no attribute row. Products are
 * sorted into groups once, when the first group asks for them. The two filters mark the rows to
 * keep in passes that rely on the parent-first order, and then CompactRows removes the rest and
 * renumbers the parents. Rows point into the source objects, which must outlive them.
 */
#include "guide/AttributeRows.h"

#include <algorithm>

#include "guide/core/hvAttributeStructure.h"
#include "guide/core/hvProductStructure.h"
#include "guide/core/uManufacturerRanks.h"
#include "platform/SysUtils.h"
#include "utils/kbxSettings.h"

namespace torvane {

namespace {

// The category that feeds the warnings bar; never listed.
constexpr std::int32_t kWarningsCategoryId = 254;

// Text of nothing but white space counts as blank too.
bool IsBlank(const std::string& text) { return Trim(text).empty(); }

// The term must already be in upper case, as only the text is converted here. An empty term is
// found in any text.
bool ContainsUpper(const std::string& text, const std::string& upperTerm) {
    return UpperCaseAscii(text).find(upperTerm) != std::string::npos;
}

} // namespace

// The prefix keeps category 7 (AC;7) apart from group 7 (AG;7) in the one set of collapsed keys.
// Other kinds of row get an empty key.
std::string CollapsedKey(const TAttributeRow& row) {
    if (row.Kind == TAttributeRowKind::Category && row.Category)
        return "AC;" + std::to_string(row.Category->CategoryId());
    if (row.Kind == TAttributeRowKind::Group && row.Group)
        return "AG;" + std::to_string(row.Group->GroupId());
    return {};
}

TAttributeRowBuilder::TAttributeRowBuilder(const TAttributeRowSource& source) : source_(source) {}

// Without a set of keys, nothing is collapsed.
bool TAttributeRowBuilder::IsCollapsed(const std::string& key) const {
    return source_.CollapsedKeys && source_.CollapsedKeys->count(key) != 0;
}

// Returns the row's index and not a pointer, because later rows can make the vector reallocate.
int TAttributeRowBuilder::AddHeadingRow(TAttributeRow row) {
    row.Key = CollapsedKey(row);
    row.Collapsed = IsCollapsed(row.Key);
    rows_.push_back(std::move(row));
    return static_cast<int>(rows_.size()) - 1;
}

int TAttributeRowBuilder::AddCategoryRow(ThvAttributeCategory& category, int parent) {
    TAttributeRow row;
    row.Kind = TAttributeRowKind::Category;
    row.Parent = parent;
    row.Caption = category.Category();
    row.Category = &category;
    return AddHeadingRow(std::move(row));
}

// Everything behind index was added beneath that heading, so cutting the list there removes the
// heading with its whole subtree. If a heading at 5 gained just product rows 6 to 8,
// attributeRows_ has not moved and the list shrinks back to 5 rows.
void TAttributeRowBuilder::DropWithoutContent(int index, int attributeRowsBefore) {
    if (source_.HideBlanks && attributeRows_ == attributeRowsBefore)
        rows_.resize(static_cast<std::size_t>(index));
}

void TAttributeRowBuilder::AddCategoryContent(ThvAttributeCategory& category, int parent) {
    AddCategories(category.Categories(), parent);
    AddGroups(category.Groups(), parent);
    AddAttributes(category.Attributes(), parent);
}

void TAttributeRowBuilder::AddCategories(const ThvAttributeCategoryList& categories, int parent) {
    for (int i = 0; i < categories.GetCount(); ++i) {
        ThvAttributeCategory& category = *categories.GetItem(i);
        // Skips the whole subtree, at whatever depth the category stands.
        if (category.CategoryId() == kWarningsCategoryId)
            continue;
        // Must be read before the content is added, since DropWithoutContent compares against it.
        const int before = attributeRows_;
        const int index = AddCategoryRow(category, parent);
        AddCategoryContent(category, index);
        DropWithoutContent(index, before);
    }
}

void TAttributeRowBuilder::AddGroups(const ThvAttributeGroupList& groups, int parent) {
    for (int i = 0; i < groups.GetCount(); ++i) {
        ThvAttributeGroup& group = *groups.GetItem(i);
        const int before = attributeRows_;
        TAttributeRow row;
        row.Kind = TAttributeRowKind::Group;
        row.Parent = parent;
        row.Caption = group.Group();
        row.Group = &group;
        const int index = AddHeadingRow(std::move(row));
        AddGroups(group.Groups(), index);
        AddAttributes(group.Attributes(), index);
        // Product rows do not raise attributeRows_, so with blanks hidden a group that has
        // products but no filled attribute is still dropped.
        AddProductRows(group.GroupId(), index);
        DropWithoutContent(index, before);
    }
}

void TAttributeRowBuilder::AddAttributes(const ThvAttributeList& attributes, int parent) {
    for (int i = 0; i < attributes.GetCount(); ++i) {
        ThvAttribute& attribute = *attributes.GetItem(i);
        // The caller's display text, when given, replaces the attribute's own and also decides
        // whether the row is blank.
        std::string text = source_.DisplayText ? source_.DisplayText(attribute) : attribute.ShownText();
        if (source_.HideBlanks && IsBlank(text))
            continue;
        TAttributeRow row;
        row.Kind = TAttributeRowKind::Attribute;
        row.Parent = parent;
        row.Caption = attribute.Caption();
        row.Value = std::move(text);
        row.Attribute = &attribute;
        rows_.push_back(std::move(row));
        ++attributeRows_;
    }
}

// Once per build: the listed products, their manufacturers in rank order,
// and for each attribute group the products it lists in display order.
void TAttributeRowBuilder::PrepareProducts() {
    // Set before the early return, so that missing lists do not bring every group back here.
    productsReady_ = true;
    if (!source_.Products || !source_.Manufacturers)
        return;
    const std::vector<std::unique_ptr<ThvProduct>>& products = *source_.Products;
    TkbxSettings* ranks = source_.Ranks;
    const bool ranked = ranks && ManufacturersRanked(*ranks);

    struct TName {
        std::string Name;
        std::int32_t Rank;
    };
    std::vector<TName> names;
    // Names that differ just in the case of ASCII letters share a slot, and the first product seen
    // supplies the spelling and the rank.
    std::unordered_map<std::string, std::size_t> nameSlot; // upper-cased name
    for (const auto& product : products) {
        if (product->Universal() && !source_.ShowUniversalProducts)
            continue;
        const std::string key = UpperCaseAscii(product->Manufacturer());
        if (nameSlot.count(key))
            continue;
        nameSlot.emplace(key, names.size());
        // A rank of -1 stands for none stored, or for no rank settings at all.
        const std::int32_t rank = ranks ? ranks->ReadInteger(RankValueName(product->ManufacturerID()), -1) : -1;
        names.push_back({product->Manufacturer(), rank});
    }
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Ties keep the order in which the names were first met.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareManufacturerRanks(names[a].Rank, names[a].Name, names[b].Rank, names[b].Name) < 0;
    });
    // Turns the sorted list of slots into a place for each slot: if order is 1, 2, 0, then
    // position is 2, 0, 1, so slot 0 comes last.
    std::vector<int> position(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        position[order[i]] = static_cast<int>(i);

    // The test for universal products must match the one in the first pass, because nameSlot.at
    // throws for a name that was not recorded there.
    for (const auto& product : products) {
        if (product->Universal() && !source_.ShowUniversalProducts)
            continue;
        const std::int32_t id = product->ManufacturerID();
        // A manufacturer with no stored check counts as checked, and the checks matter only once
        // manufacturers have been ranked.
        if (ranked && !ranks->ReadBool(RankCheckValueName(id), true))
            continue;
        const int listed = source_.Manufacturers->IndexOfId(id);
        if (listed < 0)
            continue;
        // The place comes from the product's own manufacturer name, but the caption from the
        // manufacturer list, so the two may be spelled differently.
        const TListedProduct entry{product.get(), position[nameSlot.at(UpperCaseAscii(product->Manufacturer()))],
                                   source_.Manufacturers->GetItem(listed)->Manufacturer};
        const hvIntegerArray& groups = product->AttributeGroups();
        for (int g = 0; g < groups.Count(); ++g) {
            const std::int32_t groupId = groups.GetItems(g);
            // For a new group id the slot is the index that the following push_back fills; for a
            // known id emplace changes nothing and returns the slot it already has.
            auto [slot, added] = groupSlots_.emplace(groupId, productsByGroup_.size());
            if (added)
                productsByGroup_.push_back({groupId, {}});
            // Looking at the last entry is enough to find a repeat, since one product's groups are
            // all handled before the next product starts.
            auto& listedProducts = productsByGroup_[slot->second].second;
            // A group named twice by one product lists it once.
            if (listedProducts.empty() || listedProducts.back().Product != product.get())
                listedProducts.push_back(entry);
        }
    }
    // The stable sort leaves the products of one manufacturer in their source order.
    for (auto& [groupId, listedProducts] : productsByGroup_)
        std::stable_sort(listedProducts.begin(), listedProducts.end(),
                         [](const TListedProduct& a, const TListedProduct& b) { return a.NameOrder < b.NameOrder; });
}

void TAttributeRowBuilder::AddProductRows(std::int32_t groupId, int groupRow) {
    if (!productsReady_)
        PrepareProducts();
    const auto slot = groupSlots_.find(groupId);
    if (slot == groupSlots_.end() || productsByGroup_[slot->second].second.empty())
        return;
    // The manufacturers under "Products" (matched by caption without case),
    // in the order they first show, each with its products.
    std::vector<std::pair<std::string, std::vector<ThvProduct*>>> manufacturers;
    // The map finds a manufacturer's slot while the vector keeps the order. Captions Acme and ACME
    // end up under one heading, spelled as first met, even if their ids differ.
    std::unordered_map<std::string, std::size_t> manufacturerSlot;
    for (const TListedProduct& listed : productsByGroup_[slot->second].second) {
        auto [found, added] =
            manufacturerSlot.emplace(UpperCaseAscii(listed.ManufacturerCaption), manufacturers.size());
        if (added)
            manufacturers.push_back({listed.ManufacturerCaption, {}});
        manufacturers[found->second].second.push_back(listed.Product);
    }
    TAttributeRow products;
    products.Kind = TAttributeRowKind::Products;
    products.Parent = groupRow;
    products.Caption = "Products";
    rows_.push_back(std::move(products));
    // Taken right after the push, while the new row is still the last one.
    const int productsRow = static_cast<int>(rows_.size()) - 1;
    for (auto& [caption, list] : manufacturers) {
        TAttributeRow manufacturer;
        manufacturer.Kind = TAttributeRowKind::Manufacturer;
        manufacturer.Parent = productsRow;
        manufacturer.Caption = caption;
        rows_.push_back(std::move(manufacturer));
        const int manufacturerRow = static_cast<int>(rows_.size()) - 1;
        for (ThvProduct* product : list) {
            TAttributeRow row;
            row.Kind = TAttributeRowKind::Product;
            row.Parent = manufacturerRow;
            row.Caption = product->PartNumber();
            row.Value = UpperCaseAscii(product->Description());
            row.Product = product;
            rows_.push_back(std::move(row));
        }
    }
}

// Needs parents to stand before their children and one keep flag per row. A row goes if its flag
// is clear or its parent went: with A, B under A, C under B and D under A, clearing B also removes
// C, and D moves to index 1 with parent 0.
void CompactRows(std::vector<TAttributeRow>& rows, const std::vector<char>& keep) {
    std::vector<int> newIndex(rows.size(), -1);
    std::size_t out = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TAttributeRow& row = rows[i];
        if (!keep[i] || (row.Parent >= 0 && newIndex[static_cast<std::size_t>(row.Parent)] < 0))
            continue;
        // The parent has already been handled, so its new index is final.
        row.Parent = row.Parent >= 0 ? newIndex[static_cast<std::size_t>(row.Parent)] : -1;
        newIndex[i] = static_cast<int>(out);
        // A row that stays in place must not be moved onto itself, which could leave its strings
        // empty.
        if (out != i)
            rows[out] = std::move(row);
        ++out;
    }
    rows.resize(out);
}

// Keeps the matching rows, their ancestors and all their descendants. A hit on a group's caption
// therefore shows the whole group, while a hit on one attribute shows that row and the headings
// above it, without its siblings.
void FilterRowsBySearch(std::vector<TAttributeRow>& rows, const std::string& term) {
    const std::string upperTerm = UpperCaseAscii(term);
    const std::size_t count = rows.size();
    std::vector<char> matched(count, 0), below(count, 0), keep(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        TAttributeRow& row = rows[i];
        row.CaptionMatch = ContainsUpper(row.Caption, upperTerm);
        // The value is tested only if the caption did not match, so a row never carries both
        // marks.
        row.ValueMatch = !row.CaptionMatch && row.IsEditorRow() && ContainsUpper(row.Value, upperTerm);
        matched[i] = row.CaptionMatch || row.ValueMatch;
    }
    // Children follow their parents, so one backward pass tells each row
    // whether a descendant matches and one forward pass whether an ancestor does.
    for (std::size_t i = count; i-- > 0;)
        if ((matched[i] || below[i]) && rows[i].Parent >= 0)
            below[static_cast<std::size_t>(rows[i].Parent)] = 1;
    std::vector<char> aboveMatched(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // The parent's entry is complete by now, so one step up covers all the ancestors.
        const int parent = rows[i].Parent;
        if (parent >= 0)
            aboveMatched[i] =
                aboveMatched[static_cast<std::size_t>(parent)] || matched[static_cast<std::size_t>(parent)];
        keep[i] = matched[i] || below[i] || aboveMatched[i];
    }
    CompactRows(rows, keep);
}

void FilterRowsByAttributeIds(std::vector<TAttributeRow>& rows, const std::unordered_set<std::int32_t>& attributeIds) {
    const std::size_t count = rows.size();
    // Rows start out as kept, and the loop decides just for attributes, categories and groups.
    // Product rows keep their flag and go when CompactRows finds their heading gone.
    std::vector<char> keep(count, 1), hasAttribute(count, 0);
    // Going backward handles the children first, so hasAttribute is final when a heading is
    // reached.
    for (std::size_t i = count; i-- > 0;) {
        const TAttributeRow& row = rows[i];
        if (row.Kind == TAttributeRowKind::Attribute) {
            keep[i] = attributeIds.count(row.Attribute->AttributeId()) != 0;
            hasAttribute[i] = keep[i];
        } else if (row.Kind == TAttributeRowKind::Category || row.Kind == TAttributeRowKind::Group) {
            keep[i] = hasAttribute[i];
        }
        // Passes the mark up one level; the parent, handled later, passes it on, so a kept
        // attribute holds its whole chain of headings.
        if (hasAttribute[i] && row.Parent >= 0)
            hasAttribute[static_cast<std::size_t>(row.Parent)] = 1;
    }
    CompactRows(rows, keep);
}

} // namespace torvane
