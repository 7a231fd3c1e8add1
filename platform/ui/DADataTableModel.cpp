/*
 * Shows the rows of an in-memory data table to Qt views as a flat, read-only grid. The model
 * observes the table: structural events run Reset, which rebuilds columns_ (the field behind each
 * column) and rows_ (the row count the views know), while a changed row is only announced for
 * repainting. Cell and header requests map the column to a field and read the table live. The
 * current row travels both ways, from a view through SetCurrentRow and from the table through the
 * CurrentRowChanged signal.
 */
#include "DADataTableModel.h"

#include <QDateTime>
#include <cmath>

#include "platform/data/DAMemDataTable.h"

namespace torvane {

namespace {

// Days since 1899-12-30, the fraction the time of day (also before 1899:
// -1.25 is 29 December, 06:00).
QDateTime ToQDateTime(TDateTime value) {
    // The whole part counts days and the fraction always runs forward from midnight, so the value
    // is cut toward zero. For -1.25 that gives day -1 and 0.25; rounding down would give day -2
    // and 0.75, a different moment.
    const double days = std::trunc(value);
    const double fraction = std::fabs(value - days);
    const auto msecs = static_cast<qint64>(std::llround(fraction * 86400000.0));
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    // Adding to midnight lets a fraction that rounds up to 86400000 ms roll into the next day.
    return QDateTime(date, QTime(0, 0)).addMSecs(msecs);
}

// The declared type picks the alternative to read, so the stored value must match it: std::get
// throws otherwise. A null becomes an invalid QVariant, which views show as a blank cell.
QVariant DisplayValue(const TDAValue& value, TDADataType type) {
    if (IsNull(value))
        return {};
    switch (type) {
    case datInteger:
    case datAutoInc:
        return std::get<std::int32_t>(value);
    case datLargeInt:
        return static_cast<qlonglong>(std::get<std::int64_t>(value));
    case datDateTime:
        return ToQDateTime(std::get<double>(value));
    case datString:
        return QString::fromUtf8(std::get<std::string>(value));
    case datBoolean: // a check state, no text
    case datBlob:    // bytes are not shown
        return {};
    }
    return {};
}

} // namespace

TDADataTableModel::TDADataTableModel(QObject* parent) : QAbstractTableModel(parent) {}

TDADataTableModel::TDADataTableModel(TDAMemDataTable* table, QObject* parent) : QAbstractTableModel(parent) {
    SetTable(table);
}

TDADataTableModel::~TDADataTableModel() {
    if (table_)
        table_->RemoveObserver(this);
}

void TDADataTableModel::SetTable(TDAMemDataTable* table) {
    if (table == table_)
        return;
    if (table_)
        table_->RemoveObserver(this);
    table_ = table;
    if (table_)
        table_->AddObserver(this);
    Reset();
}

// columns_ and rows_ change only between beginResetModel and endResetModel, so views drop their
// old indexes first. A closed table keeps its columns, and so its headers, but has no rows.
void TDADataTableModel::Reset() {
    beginResetModel();
    columns_.clear();
    rows_ = 0;
    if (table_) {
        const TDAFieldDefs& fields = table_->FieldDefs();
        for (int i = 0; i < fields.Count(); ++i)
            if (fields[i].Visible)
                columns_.push_back(i);
        rows_ = table_->Active() ? table_->RecordCount() : 0;
    }
    endResetModel();
}

void TDADataTableModel::DataTableEvent(TDAMemDataTable& table, TDADataEvent event) {
    switch (event) {
    case TDADataEvent::TableDestroyed:
        // Cleared before Reset so that neither it nor the destructor touches the table that is
        // going away.
        table_ = nullptr;
        Reset();
        return;
    case TDADataEvent::Opened:
    case TDADataEvent::Closed:
    case TDADataEvent::DataSetChanged:
        Reset();
        return;
    case TDADataEvent::RowChanged: {
        const int row = table.CurrentRow();
        // The row is checked against rows_, since views know no rows beyond it. With three columns
        // the announced range runs from column 0 to column 2.
        if (row >= 0 && row < rows_ && !columns_.empty())
            emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
        return;
    }
    case TDADataEvent::CurrentRowChanged:
        emit CurrentRowChanged(table.CurrentRow());
        return;
    case TDADataEvent::StateChanged:
        return;
    }
}

int TDADataTableModel::FieldOfColumn(int column) const {
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(column)] : -1;
}

int TDADataTableModel::ColumnOfField(int field) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i] == field)
            return static_cast<int>(i);
    return -1;
}

int TDADataTableModel::CurrentRow() const { return table_ && table_->Active() ? table_->CurrentRow() : -1; }

void TDADataTableModel::SetCurrentRow(int row) {
    // Asking for the row that is already current does nothing, so a view that answers
    // CurrentRowChanged by calling back here does not start a loop.
    if (table_ && table_->Active() && row >= 0 && row < table_->RecordCount() && row != table_->CurrentRow())
        table_->SetCurrentRow(row);
}

QModelIndex TDADataTableModel::index(int row, int column, const QModelIndex& parent) const {
    // A grid has no child items, so a valid parent gets no index here and a count of 0 from
    // rowCount and columnCount.
    if (parent.isValid() || row < 0 || column < 0 || row >= rows_ || column >= static_cast<int>(columns_.size()))
        return {};
    return createIndex(row, column);
}

int TDADataTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TDADataTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDADataTableModel::data(const QModelIndex& index, int role) const {
    // While the table's controls are disabled the model is not told of
    // changes: what it asks for may no longer be there.
    if (!table_ || !table_->Active() || !index.isValid() || index.row() >= rows_ ||
        index.row() >= table_->RecordCount())
        return {};
    const int field = FieldOfColumn(index.column());
    // columns_ dates from the last Reset, so the field is checked against the table's present
    // definitions.
    if (field < 0 || field >= table_->FieldDefs().Count())
        return {};
    const TDADataType type = table_->FieldDefs()[field].DataType;
    const TDAValue& value = table_->ValueAt(index.row(), field);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return DisplayValue(value, type);
    case Qt::CheckStateRole:
        if (type != datBoolean)
            return {};
        // A null Boolean shows as unchecked, the same as false; the null test must come first
        // because std::get would throw on it.
        return !IsNull(value) && std::get<bool>(value) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (IsIntegerType(type))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TDADataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The base class numbers the sections from 1, which gives the row numbers at the side.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !table_)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int field = FieldOfColumn(section);
    if (field < 0 || field >= table_->FieldDefs().Count())
        return {};
    return QString::fromUtf8(table_->FieldDefs()[field].Caption());
}

Qt::ItemFlags TDADataTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Neither editable nor user-checkable, so a view cannot toggle the check boxes.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace torvane
