#pragma once
// The rows of the attribute information sheet, without any window: category,
// group and attribute rows from the attribute structure, and under each group
// the vehicle's fitting products by manufacturer. Rows are kept in tree order
// (a parent before its children, each subtree contiguous), so the filters of
// the search and of the common-install view each take one pass forwards and
// one backwards, and the sheet builds its tree from the list in one pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace torvane {

class ThvAttribute;
class ThvAttributeCategory;
class ThvAttributeCategoryList;
class ThvAttributeGroup;
class ThvAttributeGroupList;
class ThvAttributeList;
class ThvManufacturerList;
class ThvProduct;
class TkbxSettings;

enum class TAttributeRowKind { Category, Group, Attribute, Products, Manufacturer, Product };

struct TAttributeRow {
    TAttributeRowKind Kind = TAttributeRowKind::Category;
    // Index of the parent row in the list; -1 at the top level.
    int Parent = -1;
    std::string Caption;
    // Attribute rows: the display text; product rows: the upper-cased
    // description.
    std::string Value;
    ThvAttributeCategory* Category = nullptr;
    ThvAttributeGroup* Group = nullptr;
    ThvAttribute* Attribute = nullptr;
    ThvProduct* Product = nullptr;
    bool Collapsed = false;
    // CollapsedKey, kept with the row: the frame stores the keys when it is
    // destroyed, possibly after the structure the pointers above lead to.
    std::string Key;
    // Set by the search: the caption (header) or the value holds the term.
    bool CaptionMatch = false;
    bool ValueMatch = false;

    bool IsEditorRow() const { return Kind == TAttributeRowKind::Attribute || Kind == TAttributeRowKind::Product; }
};

// The collapsed-row key of a category ("AC;<id>") or group ("AG;<id>") row;
// empty for other rows. Reads the row's category or group.
std::string CollapsedKey(const TAttributeRow& row);

// Where the rows come from.
struct TAttributeRowSource {
    // The attribute's display text (blank attributes are hidden with
    // HideBlanks).
    std::function<std::string(const ThvAttribute&)> DisplayText;
    // The vehicle's products, in the order received.
    const std::vector<std::unique_ptr<ThvProduct>>* Products = nullptr;
    // The manufacturers known in this run; a product whose manufacturer is
    // not listed is not shown.
    const ThvManufacturerList* Manufacturers = nullptr;
    // The "Rank\" settings; none: unranked, every manufacturer shown.
    TkbxSettings* Ranks = nullptr;
    bool ShowUniversalProducts = false;
    bool HideBlanks = true;
    const std::set<std::string>* CollapsedKeys = nullptr;
};

class TAttributeRowBuilder {
public:
    explicit TAttributeRowBuilder(const TAttributeRowSource& source);

    const std::vector<TAttributeRow>& Rows() const { return rows_; }
    std::vector<TAttributeRow> TakeRows() { return std::move(rows_); }

    // A category row under Parent (-1: top level); answers its index.
    int AddCategoryRow(ThvAttributeCategory& category, int parent);
    // The subcategories (never id 254), groups and attributes of a category
    // under Parent.
    void AddCategoryContent(ThvAttributeCategory& category, int parent);
    void AddCategories(const ThvAttributeCategoryList& categories, int parent);
    void AddGroups(const ThvAttributeGroupList& groups, int parent);
    void AddAttributes(const ThvAttributeList& attributes, int parent);

private:
    struct TListedProduct {
        ThvProduct* Product;
        int NameOrder; // position of its manufacturer name in the rank order
        std::string ManufacturerCaption;
    };
    void PrepareProducts();
    void AddProductRows(std::int32_t groupId, int groupRow);
    // Drops a category or group row added at Index, with its subtree, when
    // blanks are hidden and no attribute row was added below it.
    void DropWithoutContent(int index, int attributeRowsBefore);
    bool IsCollapsed(const std::string& key) const;
    // Appends a category or group row with its collapsed-row key and whether
    // the user had collapsed it; answers its index.
    int AddHeadingRow(TAttributeRow row);

    const TAttributeRowSource& source_;
    std::vector<TAttributeRow> rows_;
    // The listed products by attribute group, in display order.
    bool productsReady_ = false;
    std::vector<std::pair<std::int32_t, std::vector<TListedProduct>>> productsByGroup_;
    std::unordered_map<std::int32_t, std::size_t> groupSlots_;
    // Attribute rows added so far (to tell whether a subtree has content).
    int attributeRows_ = 0;
};

// The search filter: marks the rows whose caption (or, for editor rows, whose
// value) holds the term (ASCII letters compared without case) and keeps the
// rows that match, have a matching descendant or a matching ancestor.
void FilterRowsBySearch(std::vector<TAttributeRow>& rows, const std::string& term);

// The common-install filter: drops attribute rows whose id is not listed,
// then category and group rows with no attribute row left below them.
// Product, manufacturer and "Products" rows are not dropped themselves.
void FilterRowsByAttributeIds(std::vector<TAttributeRow>& rows, const std::unordered_set<std::int32_t>& attributeIds);

// Keeps the rows whose flag is set and renumbers the parents. A row whose
// parent is dropped is dropped as well.
void CompactRows(std::vector<TAttributeRow>& rows, const std::vector<char>& keep);

} // namespace torvane
