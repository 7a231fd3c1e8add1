/*
 * Feeds a flat grid from a vector of browse rows: SetRows swaps the whole vector in, and the view
 * then pulls cells through data and captions through headerData. Years and dates come out as text
 * for the display role and as typed values for the edit role.
 */
#include "VehicleBrowseModel.h"

#include <QDate>

#include "remote/vehicles/hvVehicleList.h"
#include "utils/widgets/QtText.h"

namespace torvane {

namespace {

// Day 0 is 30 December 1899 and the cast drops the time of day, so 2.75 gives 1 January 1900.
QDate DateOf(TDateTime value) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(value)); }

QVariant DateValue(const std::optional<TDateTime>& value, int role) {
    if (!value)
        return QVariant();
    const QDate date = DateOf(*value);
    // The edit role gets the QDate itself, because as text 10/1/2020 would sort before 9/1/2020.
    return role == Qt::DisplayRole ? QVariant(date.toString("M/d/yyyy")) : QVariant(date);
}

} // namespace

TVehicleBrowseModel::TVehicleBrowseModel(QObject* parent) : QAbstractTableModel(parent) {}

void TVehicleBrowseModel::SetRows(std::vector<TVehicleBrowseRow> rows) {
    // The reset pair makes attached views drop their indexes and ask for the row count again; a
    // swap outside it would leave them with indexes to old rows.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int TVehicleBrowseModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent must report zero rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TVehicleBrowseModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TVehicleBrowseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const TVehicleBrowseRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case VehicleIdColumn:
        return row.VehicleId;
    case ModelColumn:
        return Q(row.Model);
    case YearColumn:
        // Shown as the number it is, without a thousands separator.
        return role == Qt::DisplayRole ? QVariant(QString::number(row.Year)) : QVariant(row.Year);
    case BodyTypeColumn:
        return Q(row.BodyType);
    case TrimLevelColumn:
        return Q(row.TrimLevel);
    case ChassisColumn:
        return QString::fromLatin1(ChassisText(row.RightHandDrive));
    case CreatedColumn:
        return DateValue(row.Created, role);
    case UpdatedColumn:
        return DateValue(row.Updated, role);
    case ModelIdColumn:
        return row.ModelId;
    case BodyTypeIdColumn:
        return row.BodyTypeId;
    default:
        return QVariant();
    }
}

QVariant TVehicleBrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Indexed by TColumn, so a new column needs its caption at the same position here and a case
    // in data.
    static const char* const captions[ColumnCount] = {"Vehicle Id", "Model",       "Year",         "Body Type",
                                                      "Trim Level", "Chassis",     "Date Created", "Date Modified",
                                                      "Model Id",   "Body Type Id"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QVariant();
    return QString::fromLatin1(captions[section]);
}

} // namespace torvane
