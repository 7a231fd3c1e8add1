#pragma once
// TDADataTableModel: a grid model over the rows a data table shows. Columns
// are the table's visible fields in field order, headed by their display
// labels; Boolean fields show as check states. The model follows the table:
// open, close, refill, file load, a master move and every edit.
//
// The model reads the table and never changes it, except for the current
// row: SetCurrentRow moves the table there (a grid's focused row), and
// CurrentRowChanged tells of the table's moves.
#include <QAbstractTableModel>
#include <vector>

#include "platform/data/DADataTableObserver.h"

namespace torvane {

class TDAMemDataTable;

class TDADataTableModel : public QAbstractTableModel, private IDADataTableObserver {
    Q_OBJECT
public:
    explicit TDADataTableModel(QObject* parent = nullptr);
    explicit TDADataTableModel(TDAMemDataTable* table, QObject* parent = nullptr);
    ~TDADataTableModel() override;

    // The table shown (not owned; null: none).
    TDAMemDataTable* Table() const { return table_; }
    void SetTable(TDAMemDataTable* table);

    // The table field a column shows; -1 for no such column.
    int FieldOfColumn(int column) const;
    // The column showing a field; -1 when the field is hidden.
    int ColumnOfField(int field) const;

    // The table's current row; -1 when none.
    int CurrentRow() const;
    // Moves the table to a row of the model.
    void SetCurrentRow(int row);

    // Without asking rowCount and columnCount through the model: a sort
    // makes two indexes per comparison.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void CurrentRowChanged(int row);

private:
    void DataTableEvent(TDAMemDataTable& table, TDADataEvent event) override;
    void Reset();

    TDAMemDataTable* table_ = nullptr;
    std::vector<int> columns_; // field of each column
    int rows_ = 0;             // rows the views were last told of
};

} // namespace torvane
