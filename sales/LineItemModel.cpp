/*
 * Stores the line items as rows of variant cells and serves them to a Qt view. Text, Number and
 * Money read through Cell, single values are written through SetCell, and data turns the stored
 * form into what is shown or edited. Changes are announced by RowChanged, either at once or,
 * between HoldChanges and ReleaseChanges, gathered into one range of rows that RowsShifted widens
 * when rows are inserted or removed. Amounts and SetAmounts carry a row to and from the form used
 * for calculation.
 */
#include "LineItemModel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QLocale>
#include <QPalette>
#include <algorithm>
#include <limits>

#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// The captions stand in column order. headerData accepts any section below ColumnCount and indexes
// this list with it, so a new column needs its caption at the same position.
const QStringList& LineItemCaptions() {
    static const QStringList captions = {"Item Id",
                                         "Quantity",
                                         "Item",
                                         "Group Id",
                                         "Group",
                                         "Description",
                                         "Class Id",
                                         "Class",
                                         "Rate",
                                         "Rate Percent",
                                         "Rate",
                                         "Amount",
                                         "Price Level Id",
                                         "Price Level",
                                         "Tax Code Id",
                                         "Tax Code",
                                         "Quantifiable",
                                         "Markup Rate",
                                         "Markup Rate Percent",
                                         ""};
    return captions;
}

bool IsLineMoneyColumn(int column) {
    return column == TLineItemModel::RateColumn || column == TLineItemModel::AmountColumn;
}

// Cell returns a reference, so the null cell has to outlive the call.
const QVariant& NullCell() {
    static const QVariant null;
    return null;
}

// Four decimals, then trailing zeros and a bare point are cut: 2.5 goes from 2.5000 to 2.5, and
// 100 from 100.0000 to 100. The loop stops once the point is gone, so the zeros of 100 itself
// stay.
QString NumberText(double value) {
    QString text = QString::number(value, 'f', 4);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text;
}

} // namespace

// Cents are divided by 100 and written with US grouping whatever the machine's locale: 123450
// cents give 1,234.50.
QString LineMoneyText(Currency value) {
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString text = english.toString(static_cast<double>(ToKitCents(value)) / 100.0, 'f', 2);
    return text == QStringLiteral("-0.00") ? QStringLiteral("0.00") : text;
}

TLineItemModel::TLineItemModel(QObject* parent) : QAbstractTableModel(parent) {}

int TLineItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TLineItemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TLineItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const QVariant& cell = Cell(row, column);
    switch (role) {
    case Qt::DisplayRole:
        if (cell.isNull())
            return {};
        if (IsLineMoneyColumn(column))
            return LineMoneyText(Money(row, column));
        // A zero quantity is shown as blank, yet the edit role below still gives 0 for it; only a
        // null cell opens empty.
        if (column == QuantityColumn)
            return Number(row, column) == 0 ? QString() : NumberText(Number(row, column));
        if (column == RatePercentColumn || column == MarkupColumn || column == MarkupPercentColumn)
            return NumberText(Number(row, column));
        return cell;
    case Qt::EditRole:
        if (IsLineMoneyColumn(column))
            return cell.isNull() ? QString() : QString::number(Money(row, column).ToDouble(), 'f', 2);
        if (column == QuantityColumn)
            return cell.isNull() ? QString() : NumberText(Number(row, column));
        return cell;
    case Qt::ForegroundRole:
        if (column == QuantityColumn && IsPercentRow(row))
            return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        return {};
    case Qt::BackgroundRole:
        return QBrush(row % 2 == 0 ? QColor(239, 245, 250) : QColor(Qt::white));
    case Qt::TextAlignmentRole:
        if (IsLineMoneyColumn(column) || column == DisplayRateColumn || column == QuantityColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TLineItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return LineItemCaptions().at(section);
}

Qt::ItemFlags TLineItemModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (readOnly_)
        return flags;
    switch (index.column()) {
    case QuantityColumn:
        // data greys the quantity by the same IsPercentRow test, so the look of the cell and its
        // editability agree.
        if (!IsPercentRow(index.row()))
            flags |= Qt::ItemIsEditable;
        break;
    case ItemNameColumn:
    case DescriptionColumn:
    case ClassNameColumn:
    case DisplayRateColumn:
    case AmountColumn:
    case TaxCodeNameColumn:
        flags |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return flags;
}

// insertRows and removeRows refuse a read-only model. SetRowCount, InsertEmptyRow and RemoveRow do
// not look at that flag, so code can still change the rows of a grid the user cannot edit.
bool TLineItemModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (readOnly_ || parent.isValid() || count <= 0 || row < 0 || row > rowCount())
        return false;
    RowsShifted(row);
    // Qt takes the last row inclusively: two rows inserted at 3 are announced as 3 to 4.
    beginInsertRows({}, row, row + count - 1);
    rows_.insert(rows_.begin() + row, static_cast<std::size_t>(count), TRow{});
    endInsertRows();
    return true;
}

bool TLineItemModel::removeRows(int row, int count, const QModelIndex& parent) {
    // A range reaching past the end is refused whole, not shortened: with five rows, two can be
    // removed from row 3, but three cannot.
    if (readOnly_ || parent.isValid() || count <= 0 || row < 0 || row + count > rowCount())
        return false;
    RowsShifted(row);
    beginRemoveRows({}, row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}

void TLineItemModel::SetReadOnly(bool readOnly) {
    if (readOnly_ == readOnly)
        return;
    readOnly_ = readOnly;
    // No value changed, but the flags of the cells did, and this makes views look at them again.
    // It is sent at once, even while changes are held.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

// Rows are added or dropped at the end only, and a negative count means zero. The kept rows do not
// move, so RowsShifted is not needed; ReleaseChanges cuts a held range that reaches past the new
// end.
void TLineItemModel::SetRowCount(int count) {
    count = std::max(count, 0);
    const int current = rowCount();
    if (count > current) {
        beginInsertRows({}, current, count - 1);
        rows_.resize(static_cast<std::size_t>(count));
        endInsertRows();
    } else if (count < current) {
        beginRemoveRows({}, count, current - 1);
        rows_.resize(static_cast<std::size_t>(count));
        endRemoveRows();
    }
}

void TLineItemModel::InsertEmptyRow(int row) {
    // Unlike insertRows, a position out of range is moved to the nearest end: -1 inserts at the
    // top, and a row past the end appends.
    row = std::clamp(row, 0, rowCount());
    RowsShifted(row);
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, TRow{});
    endInsertRows();
}

void TLineItemModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    RowsShifted(row);
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void TLineItemModel::ClearRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    rows_[static_cast<std::size_t>(row)] = TRow{};
    RowChanged(row, 0, ColumnCount - 1);
}

// A position out of range reads as a null cell, so Text gives an empty string and Number and Money
// give zero without checks of their own.
const QVariant& TLineItemModel::Cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return NullCell();
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void TLineItemModel::SetCell(int row, int column, const QVariant& value) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return;
    QVariant& cell = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // Equal values can still differ in being null, and data and IsEmptyRow tell the two apart, so
    // the null state is compared as well.
    if (cell == value && cell.isNull() == value.isNull())
        return;
    cell = value;
    RowChanged(row, column, column);
    // The rate text decides whether the quantity is grey and editable.
    if (column == DisplayRateColumn)
        RowChanged(row, QuantityColumn, QuantityColumn);
}

// While changes are held, only the rows are remembered, not the columns. A first row above the
// last means nothing is held yet; changes to rows 2 and 6 then give the range 2 to 6, and the rows
// between are announced too.
void TLineItemModel::RowChanged(int row, int firstColumn, int lastColumn) {
    if (held_ == 0) {
        emit dataChanged(index(row, firstColumn), index(row, lastColumn));
        return;
    }
    if (heldFirst_ > heldLast_) {
        heldFirst_ = row;
        heldLast_ = row;
        return;
    }
    heldFirst_ = std::min(heldFirst_, row);
    heldLast_ = std::max(heldLast_, row);
}

// With rows 2 to 6 held, an insertion at 4 keeps the start at 2 and one at 1 moves it to 1; both
// open the end, which ReleaseChanges cuts to the last row. A shift at 7 leaves the range alone.
void TLineItemModel::RowsShifted(int row) {
    // The held rows from there on moved: everything from there is told.
    if (held_ == 0 || heldFirst_ > heldLast_ || row > heldLast_)
        return;
    heldFirst_ = std::min(heldFirst_, row);
    heldLast_ = std::numeric_limits<int>::max();
}

void TLineItemModel::HoldChanges() { ++held_; }

void TLineItemModel::ReleaseChanges() {
    // Holds nest: after two holds, the first release only lowers the count and the second one
    // announces. A release without a hold does nothing.
    if (held_ == 0 || --held_ > 0)
        return;
    // Rows removed while held are no longer there to be told about.
    const int first = heldFirst_;
    const int last = std::min(heldLast_, rowCount() - 1);
    // Emptied before the signal goes out, so a slot that holds and changes cells again starts with
    // a range of its own.
    heldFirst_ = 0;
    heldLast_ = -1;
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

std::string TLineItemModel::Text(int row, int column) const {
    const QVariant& cell = Cell(row, column);
    return cell.isNull() ? std::string() : S(cell.toString());
}

void TLineItemModel::SetText(int row, int column, const std::string& text) { SetCell(row, column, Q(text)); }

double TLineItemModel::Number(int row, int column) const {
    const QVariant& cell = Cell(row, column);
    return cell.isNull() ? 0.0 : cell.toDouble();
}

// Money cells keep the raw integer of a Currency, so a value comes back exactly as SetMoney stored
// it. Number on such a cell would give that raw count, not the amount.
Currency TLineItemModel::Money(int row, int column) const {
    const QVariant& cell = Cell(row, column);
    return cell.isNull() ? Currency() : Currency::FromRaw(cell.toLongLong());
}

void TLineItemModel::SetMoney(int row, int column, Currency value) {
    SetCell(row, column, QVariant(static_cast<qlonglong>(value.Value)));
}

// Only null cells count as empty: a zero amount stored by SetMoney makes the row non-empty. A row
// out of range is not empty either.
bool TLineItemModel::IsEmptyRow(int row) const {
    if (row < 0 || row >= rowCount())
        return false;
    const TRow& cells = rows_[static_cast<std::size_t>(row)];
    return std::all_of(cells.begin(), cells.end(), [](const QVariant& cell) { return cell.isNull(); });
}

// Derived from the rate text on each call and not stored, so a change to that text is all it takes
// to turn a line into a percent line or back.
bool TLineItemModel::IsPercentRow(int row) const { return IsPercentRateText(Text(row, DisplayRateColumn)); }

TLineAmounts TLineItemModel::Amounts(int row) const {
    TLineAmounts line;
    line.Quantity = Number(row, QuantityColumn);
    line.Rate = Money(row, RateColumn);
    line.RatePercent = Number(row, RatePercentColumn);
    line.Amount = Money(row, AmountColumn);
    line.IsPercent = IsPercentRow(row);
    return line;
}

// Amounts reads the quantity, but it is not written back here. The rate text matters beyond
// display, since the next Amounts call derives IsPercent from it.
void TLineItemModel::SetAmounts(int row, const TLineAmounts& line) {
    SetMoney(row, RateColumn, line.Rate);
    SetCell(row, RatePercentColumn, line.RatePercent);
    SetMoney(row, AmountColumn, line.Amount);
    SetText(row, DisplayRateColumn, line.IsPercent ? FormatRateText({true, line.RatePercent}) : DisplayRateText(line));
}

void TLineItemModel::RecalcPercentRows() {
    const TLineItemChangesScope hold(*this);
    std::vector<TLineAmounts> lines;
    lines.reserve(rows_.size());
    for (int row = 0; row < rowCount(); ++row)
        lines.push_back(Amounts(row));
    // Qualified because the bare name would find this member, which takes no arguments. The
    // function gets all rows, but only the amounts of percent rows are written back below; other
    // rows keep their cells untouched.
    torvane::RecalcPercentRows(lines);
    for (int row = 0; row < rowCount(); ++row)
        if (lines[static_cast<std::size_t>(row)].IsPercent)
            SetMoney(row, AmountColumn, lines[static_cast<std::size_t>(row)].Amount);
}

} // namespace torvane
