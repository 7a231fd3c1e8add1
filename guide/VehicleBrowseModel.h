#pragma once
// TVehicleBrowseModel: the browse grid's table: one row per vehicle of a
// make (TVehicleBrowseRow), its columns in the grid's order. Dates show as
// "m/d/yyyy" and sort as dates; a date that could not be read is blank.
// Years show as plain numbers and sort as numbers.
#include <QAbstractTableModel>
#include <vector>

#include "guide/core/uVehicleBrowse.h"

namespace torvane {

class TVehicleBrowseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        VehicleIdColumn,
        ModelColumn,
        YearColumn,
        BodyTypeColumn,
        TrimLevelColumn,
        ChassisColumn,
        CreatedColumn,
        UpdatedColumn,
        ModelIdColumn,
        BodyTypeIdColumn,
        ColumnCount
    };

    explicit TVehicleBrowseModel(QObject* parent = nullptr);

    // Replaces every row at once.
    void SetRows(std::vector<TVehicleBrowseRow> rows);
    const std::vector<TVehicleBrowseRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TVehicleBrowseRow> rows_;
};

} // namespace torvane
