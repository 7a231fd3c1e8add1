#pragma once
// TPickerModel: the rows of an accounting picker (a flat list or a tree of
// parents and children), each row the cells of its columns with the entry's
// list id in one of them. Rows are found by list id without case. The
// pickers' grid shows it; FocusPickerRow moves the grid to a row.
#include <QStandardItemModel>
#include <QStringList>
#include <functional>
#include <string>
#include <unordered_map>

namespace torvane {

class TGridView;

class TPickerModel : public QStandardItemModel {
    Q_OBJECT
public:
    TPickerModel(const QStringList& captions, int idColumn, QObject* parent = nullptr);

    int IdColumn() const { return idColumn_; }
    // Every cell is read-only.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Empties the model (the captions stay).
    void Clear();
    // A row appended under parent (invalid: at the top); answers its index
    // in the id column's place of column 0.
    QModelIndex AppendRow(const QModelIndex& parent, const QList<QVariant>& cells);
    // Sets the cells of an existing row.
    void SetRowCells(const QModelIndex& row, const QList<QVariant>& cells);
    // Fills the model with a list placed parents first (entries whose
    // parent never appears are left out); parentIdOf empty: a flat list.
    void FillTree(int count, const std::function<const std::string&(int)>& idOf,
                  const std::function<const std::string&(int)>& parentIdOf,
                  const std::function<QList<QVariant>(int)>& cellsOf);
    // The first row (in the order added) with that list id; invalid when
    // none or the id is empty.
    QModelIndex RowOfId(const std::string& id) const;
    // The list id of a row (any column of it).
    std::string IdOfRow(const QModelIndex& row) const;
    bool IsEmpty() const { return rowCount() == 0; }

private:
    // Keeps the ids of the rows under parent and below for RowOfId.
    void KeepIds(const QModelIndex& parent);

    int idColumn_;
    std::unordered_map<std::string, QPersistentModelIndex> byId_;
};

// Makes a model row the grid's only selected and focused row, scrolled to
// come to rest near the top (the view goes to the last row first).
void FocusPickerRow(TGridView* grid, const QModelIndex& sourceRow);

} // namespace torvane

namespace torvane {

// The standard set-up of a picker's tree: read-only grid over the model,
// tree lines shown, incremental search without case.
void SetUpPickerTree(TGridView* grid, TPickerModel* model);
// Money as the pickers show it: "1,234.50".
QString PickerMoneyText(double value);

} // namespace torvane
