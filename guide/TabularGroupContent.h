#pragma once
// What one group of a horizontal (tabular) category shows: its definition as
// the content data module's Horizontal* tables give it, and the grid laid out
// from it for the loaded vehicle (columns with their widths, rows in order,
// the raw and displayed text of every cell, blank rows and columns removed).
//
// A cell holds the decimal id of an attribute of the vehicle or a fixed
// text; its displayed text is the attribute's display text when the raw text
// reads as the id of a loaded attribute, else the raw text itself. Attribute
// texts are looked up through the attribute structure's index by id, once
// per id, so laying out a group is linear in its cells.
//
// Plain C++: the group frame shows the layout in its grid.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace torvane {

class TDataAbstractData;
class ThvAttribute;
class ThvAttributeCategoryList;

struct TTabularColumnDef {
    std::int32_t ColumnId = 0;
    std::string Caption;
    std::int32_t WidthHint = 100;
};

struct TTabularRowDef {
    std::int32_t RowId = 0;
    std::string Caption;
    std::int32_t Order = 0;
};

struct TTabularCellDef {
    std::int32_t ColumnId = 0;
    std::int32_t RowId = 0;
    std::optional<std::int32_t> AttributeId; // none: the cell shows StaticText
    std::string StaticText;
};

// One group, its columns, rows and cells in table order.
struct TTabularGroupDef {
    std::string Caption;
    std::vector<TTabularColumnDef> Columns;
    std::vector<TTabularRowDef> Rows;
    std::vector<TTabularCellDef> Cells;
};

// The groups of the HorizontalCategories table's current category, in table
// order, read from the details of the HorizontalGroups table (the columns,
// rows and cells tables are opened when they are not yet). Empty when the
// groups table is not active.
std::vector<TTabularGroupDef> ReadTabularGroups(TDataAbstractData& data);

// The pixel width of a column of that hint: a hint of 100 is 150 pixels; a
// hint of 0 or below counts as 100.
int TabularColumnWidth(std::int32_t widthHint);

// The display texts of the loaded vehicle's attributes by id, each looked up
// once. Text answers the attribute's display text, or nothing when no
// attribute has the id.
class TTabularAttributeTexts {
public:
    using TDisplayText = std::function<std::string(const ThvAttribute&)>;
    // The attributes of Categories; DisplayText gives an attribute's shown
    // text (the application data module's display text).
    TTabularAttributeTexts(const ThvAttributeCategoryList& categories, TDisplayText displayText);

    const std::optional<std::string>& Text(std::int32_t attributeId);
    ThvAttribute* Attribute(std::int32_t attributeId) const;
    // The raw text of a cell read as an attribute id; -1 when it is none.
    static std::int32_t AttributeIdOf(const std::string& rawText);
    // The text a cell of that raw text shows.
    std::string DisplayedText(const std::string& rawText);

private:
    const ThvAttributeCategoryList& categories_;
    TDisplayText displayText_;
    std::unordered_map<std::int32_t, std::optional<std::string>> texts_;
};

struct TTabularColumn {
    std::int32_t ColumnId = 0;
    std::string Caption;
    int Width = 0;
    bool Hidden = false; // hidden by blank removal
};

struct TTabularRow {
    std::int32_t RowId = 0;
    std::int32_t Order = 0; // negative orders read as 0
    std::string Caption;
    // Per column of the layout: the raw text (an attribute id or a static
    // text) and the text shown; empty where no cell stands.
    std::vector<std::string> Raw;
    std::vector<std::string> Shown;
};

struct TTabularGroupLayout {
    std::string Caption;
    std::vector<TTabularColumn> Columns;
    // In ascending Order (rows of one order keep table order).
    std::vector<TTabularRow> Rows;
    // False when blank removal left no row and at most one shown column.
    bool Visible = true;

    int ShownColumnCount() const;
    // No row caption or shown text breaks into lines (a line feed or a
    // Unicode line or paragraph separator): every record is then as high
    // as any other.
    bool HasOneLineRecords() const;
    // At least one column is shown and every shown column's caption is one
    // line of text, none empty: the grid's column header is then as high as
    // that of any other group of such captions in the same font.
    bool HasOneLineColumnCaptions() const;
};

// Lays the group out. A row is listed only when one of its cells names an
// attribute with a display text; with SuppressBlanks, columns without such a
// cell are left out, and rows and columns whose cells all show nothing are
// removed.
TTabularGroupLayout LayOutTabularGroup(const TTabularGroupDef& group, TTabularAttributeTexts& texts,
                                       bool suppressBlanks);

} // namespace torvane
