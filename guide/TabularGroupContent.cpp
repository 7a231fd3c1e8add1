/*
 * Copies the cursor-driven group, column, row and cell tables into plain definitions, then lays a
 * definition out as a grid of raw and shown strings. ReadTabularGroups copies a group's details
 * while the cursor stands on it, so the layout never touches the tables. LayOutTabularGroup takes
 * such a definition and a TTabularAttributeTexts, whose cache can serve several groups as long as
 * the category list it refers to stays alive. Columns are settled before rows and rows before
 * cells, because a row's text vectors are sized by the columns and cells are placed by index.
 */
#include "TabularGroupContent.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "content/core/dmDataAbstract.h"
#include "content/tables/uClientBusinessLogic.h"
#include "guide/core/hvAttributeStructure.h"

namespace torvane {

namespace {

void OpenWhenInactive(TDAMemDataTable& table) {
    if (!table.Active())
        table.Open();
}

// Nothing here filters by group: the details read are those the tables give for the record the
// groups' cursor stands on, so the caller moves that cursor and opens the detail tables first. The
// detail cursors are left at their ends.
TTabularGroupDef ReadCurrentGroup(TDataAbstractData& data) {
    TTabularGroupDef group;
    group.Caption = InterfaceCast<IhvHorizontalGroups>(data.HorizontalGroupTable).GetCaptionValue();

    TDAMemDataTable& columnTable = data.HorizontalColumnTable;
    auto& columns = InterfaceCast<IhvHorizontalColumns>(columnTable);
    for (columnTable.First(); !columnTable.Eof(); columnTable.Next()) {
        TTabularColumnDef column;
        column.ColumnId = columns.GetColumnIdValue();
        column.Caption = columns.GetCaptionValue();
        // A null hint is replaced here; a hint of 0 or below is kept as it is and handled in
        // TabularColumnWidth.
        column.WidthHint = columns.GetWidthHintIsNull() ? 100 : columns.GetWidthHintValue();
        group.Columns.push_back(std::move(column));
    }

    TDAMemDataTable& rowTable = data.HorizontalRowTable;
    auto& rows = InterfaceCast<IhvHorizontalRows>(rowTable);
    for (rowTable.First(); !rowTable.Eof(); rowTable.Next()) {
        TTabularRowDef row;
        row.RowId = rows.GetRowIdValue();
        row.Caption = rows.GetCaptionValue();
        row.Order = rows.GetOrderValue();
        group.Rows.push_back(std::move(row));
    }

    TDAMemDataTable& cellTable = data.HorizontalCellTable;
    auto& cells = InterfaceCast<IhvHorizontalCells>(cellTable);
    for (cellTable.First(); !cellTable.Eof(); cellTable.Next()) {
        TTabularCellDef cell;
        cell.ColumnId = cells.GetColumnIdValue();
        cell.RowId = cells.GetRowIdValue();
        // A null id leaves the optional empty, so no number has to stand for "no attribute". The
        // static text is copied in both cases, but the layout uses it only when there is no id.
        if (!cells.GetAttributeIdIsNull())
            cell.AttributeId = cells.GetAttributeIdValue();
        cell.StaticText = cells.GetStaticTextValue();
        group.Cells.push_back(std::move(cell));
    }
    return group;
}

} // namespace

std::vector<TTabularGroupDef> ReadTabularGroups(TDataAbstractData& data) {
    std::vector<TTabularGroupDef> groups;
    TDAMemDataTable& groupTable = data.HorizontalGroupTable;
    // Checked before the detail tables are opened, so they stay untouched when there is no group
    // to read.
    if (!groupTable.Active() || groupTable.IsEmpty())
        return groups;
    OpenWhenInactive(data.HorizontalColumnTable);
    OpenWhenInactive(data.HorizontalRowTable);
    OpenWhenInactive(data.HorizontalCellTable);
    // The walk moves the groups' cursor; the page keeps its place.
    const int current = groupTable.CurrentRow();
    for (groupTable.First(); !groupTable.Eof(); groupTable.Next())
        groups.push_back(ReadCurrentGroup(data));
    groupTable.SetCurrentRow(current);
    return groups;
}

// The hint is a percentage of 150 pixels, with halves rounded away from zero: 75 gives 112.5 and
// so 113 pixels.
int TabularColumnWidth(std::int32_t widthHint) {
    const double hint = widthHint > 0 ? widthHint : 100;
    return static_cast<int>(std::lround(hint / 100.0 * 150.0));
}

// --- attribute texts -----------------------------------------------------------------------

TTabularAttributeTexts::TTabularAttributeTexts(const ThvAttributeCategoryList& categories, TDisplayText displayText)
    : categories_(categories), displayText_(std::move(displayText)) {}

ThvAttribute* TTabularAttributeTexts::Attribute(std::int32_t attributeId) const {
    return categories_.FindAttribute(attributeId);
}

// A miss is stored too, as an empty optional, so an unknown id is also searched for only once. The
// returned reference survives later calls, since an unordered_map keeps its elements in place when
// it grows. Changes to an attribute after its first lookup are not seen.
const std::optional<std::string>& TTabularAttributeTexts::Text(std::int32_t attributeId) {
    auto found = texts_.find(attributeId);
    if (found == texts_.end()) {
        std::optional<std::string> text;
        if (const ThvAttribute* attribute = Attribute(attributeId))
            text = displayText_(*attribute);
        found = texts_.emplace(attributeId, std::move(text)).first;
    }
    return found->second;
}

// The whole text must be one decimal number that fits 32 bits: "42" gives 42, while "42 kg", "
// 42", "+42", an empty text and "99999999999" give -1. The text "-1" gives -1 as well and so
// counts as no id.
std::int32_t TTabularAttributeTexts::AttributeIdOf(const std::string& rawText) {
    std::int32_t id = 0;
    const char* first = rawText.data();
    const char* last = first + rawText.size();
    const auto [end, error] = std::from_chars(first, last, id);
    return error == std::errc() && end == last && first != last ? id : -1;
}

// A static text made of digits is looked up like an id: "42" shows the display text of attribute
// 42 when that is loaded, else "42". A loaded attribute with an empty display text shows nothing,
// not its number.
std::string TTabularAttributeTexts::DisplayedText(const std::string& rawText) {
    const std::int32_t id = AttributeIdOf(rawText);
    if (id != -1)
        if (const std::optional<std::string>& text = Text(id))
            return *text;
    return rawText;
}

// --- layout --------------------------------------------------------------------------------

int TTabularGroupLayout::ShownColumnCount() const {
    return static_cast<int>(
        std::count_if(Columns.begin(), Columns.end(), [](const TTabularColumn& column) { return !column.Hidden; }));
}

namespace {

bool BreaksIntoLines(const std::string& text) {
    // U+2028 and U+2029 in UTF-8.
    return text.find('\n') != std::string::npos || text.find("\xE2\x80\xA8") != std::string::npos ||
           text.find("\xE2\x80\xA9") != std::string::npos;
}

} // namespace

// Texts of hidden columns are tested too, which changes nothing after blank removal, as a column
// is hidden only when its texts are empty. Without rows the answer is true.
bool TTabularGroupLayout::HasOneLineRecords() const {
    for (const TTabularRow& row : Rows) {
        if (BreaksIntoLines(row.Caption))
            return false;
        for (const std::string& shown : row.Shown)
            if (BreaksIntoLines(shown))
                return false;
    }
    return true;
}

bool TTabularGroupLayout::HasOneLineColumnCaptions() const {
    // The count is tested first because none_of is also true when no column is shown.
    return ShownColumnCount() > 0 && std::none_of(Columns.begin(), Columns.end(), [](const TTabularColumn& column) {
               return !column.Hidden && (column.Caption.empty() || BreaksIntoLines(column.Caption));
           });
}

TTabularGroupLayout LayOutTabularGroup(const TTabularGroupDef& group, TTabularAttributeTexts& texts,
                                       bool suppressBlanks) {
    TTabularGroupLayout layout;
    layout.Caption = group.Caption;

    // One pass over the cells: which columns and rows hold an attribute with
    // something to show.
    std::unordered_set<std::int32_t> columnsWithText;
    std::unordered_set<std::int32_t> rowsWithText;
    for (const TTabularCellDef& cell : group.Cells) {
        // A static text does not make its column or row count, so a row of static texts alone is
        // not listed, with or without blank removal.
        if (!cell.AttributeId)
            continue;
        const std::optional<std::string>& text = texts.Text(*cell.AttributeId);
        if (text && !text->empty()) {
            columnsWithText.insert(cell.ColumnId);
            rowsWithText.insert(cell.RowId);
        }
    }

    std::unordered_map<std::int32_t, std::size_t> columnIndex;
    for (const TTabularColumnDef& def : group.Columns) {
        if (suppressBlanks && !columnsWithText.contains(def.ColumnId))
            continue;
        // The first definition of a repeated id wins, so the cells of one id all go to one column.
        if (columnIndex.contains(def.ColumnId))
            continue;
        columnIndex.emplace(def.ColumnId, layout.Columns.size());
        layout.Columns.push_back({def.ColumnId, def.Caption, TabularColumnWidth(def.WidthHint), false});
    }

    std::unordered_map<std::int32_t, std::size_t> rowIndex;
    for (const TTabularRowDef& def : group.Rows) {
        if (!rowsWithText.contains(def.RowId) || rowIndex.contains(def.RowId))
            continue;
        rowIndex.emplace(def.RowId, layout.Rows.size());
        TTabularRow row;
        row.RowId = def.RowId;
        // An order of -3 becomes 0 and ties with the rows of order 0, among which table order then
        // decides.
        row.Order = std::max(def.Order, 0);
        row.Caption = def.Caption;
        // One entry per column from the start, so that every index in columnIndex fits and a place
        // without a cell stays empty.
        row.Raw.resize(layout.Columns.size());
        row.Shown.resize(layout.Columns.size());
        layout.Rows.push_back(std::move(row));
    }

    for (const TTabularCellDef& cell : group.Cells) {
        const auto column = columnIndex.find(cell.ColumnId);
        const auto row = rowIndex.find(cell.RowId);
        if (column == columnIndex.end() || row == rowIndex.end())
            continue; // its column or row is not shown
        TTabularRow& target = layout.Rows[row->second];
        // Of two cells for the same place, the later one in table order replaces both texts. An id
        // takes the way through text: 42 is stored as "42", which DisplayedText reads back as an
        // id, and an id without an attribute is shown as its number.
        target.Raw[column->second] = cell.AttributeId ? std::to_string(*cell.AttributeId) : cell.StaticText;
        target.Shown[column->second] = texts.DisplayedText(target.Raw[column->second]);
    }

    // The sort has to follow the placing of the cells, because rowIndex holds the rows' positions
    // from before it.
    std::stable_sort(layout.Rows.begin(), layout.Rows.end(),
                     [](const TTabularRow& left, const TTabularRow& right) { return left.Order < right.Order; });

    if (suppressBlanks) {
        auto allEmpty = [](const std::vector<std::string>& shown) {
            return std::all_of(shown.begin(), shown.end(), [](const std::string& text) { return text.empty(); });
        };
        // A listed row can still be blank: the cell that got it listed may name a column without a
        // definition, or a later cell may have replaced its text.
        std::erase_if(layout.Rows, [&](const TTabularRow& row) { return allEmpty(row.Shown); });
        // Columns are marked and not erased, so their indexes still match Raw and Shown. When no
        // row is left, all_of is true for every column, so all of them are hidden and the group is
        // not visible.
        for (std::size_t column = 0; column < layout.Columns.size(); ++column)
            layout.Columns[column].Hidden =
                std::all_of(layout.Rows.begin(), layout.Rows.end(),
                            [&](const TTabularRow& row) { return row.Shown[column].empty(); });
        // The row captions count as one shown column of the grid.
        layout.Visible = !layout.Rows.empty() || layout.ShownColumnCount() + 1 > 2;
    }
    return layout;
}

} // namespace torvane
