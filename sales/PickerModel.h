#pragma once
// TPickerModel: the rows of an accounting picker (a flat list or a tree of
// parents and children), each row the cells of its columns with the entry's
// list id in one of them. Rows are found by list id without case. The
// pickers' grid shows it; FocusPickerRow moves the grid to a row.
//
// A fill keeps the entries (TPickerRows) and makes a cell's value only when
// the view, the sort or a filter asks for it: no object per cell. Rows
// prepared with their layout (PreparePickerRows, on any thread) fill with one
// model reset and nothing else; the layout is shared until a row is set or
// appended, which copies it.
#include <QAbstractItemModel>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/GridRowOrder.h"
#include "sales/PickerLayout.h"
#include "sales/PickerRows.h"

namespace torvane {

class TGridView;

class TPickerModel : public QAbstractItemModel {
    Q_OBJECT
public:
    TPickerModel(const QStringList& captions, int idColumn, QObject* parent = nullptr);
    ~TPickerModel() override;

    int IdColumn() const { return idColumn_; }
    // Empties the model (the captions stay).
    void Clear();
    // A row appended under parent (invalid: at the top); answers its index
    // in the id column's place of column 0.
    QModelIndex AppendRow(const QModelIndex& parent, const QList<QVariant>& cells);
    // Sets the cells of an existing row.
    void SetRowCells(const QModelIndex& row, const QList<QVariant>& cells);
    // Fills the model with a list placed parents first (entries whose
    // parent never appears are left out); tree false: a flat list in order.
    // One model reset.
    void Fill(std::shared_ptr<const TPickerRows> rows, bool tree);
    // The same with the layout made beforehand.
    void Fill(TPreparedPickerRows prepared);
    // The same over cells made at once (short lists).
    void FillTree(int count, const std::function<const std::string&(int)>& idOf,
                  const std::function<const std::string&(int)>& parentIdOf,
                  const std::function<QList<QVariant>(int)>& cellsOf);
    // The first row (in the order added) with that list id; invalid when
    // none or the id is empty.
    QModelIndex RowOfId(const std::string& id) const;
    // The list id of a row (any column of it).
    std::string IdOfRow(const QModelIndex& row) const;
    bool IsEmpty() const { return layout_->Top.empty(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Every cell is read-only.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::vector<int>& ChildrenOf(int node) const {
        return node < 0 ? layout_->Top : layout_->Nodes[static_cast<std::size_t>(node)].Children;
    }
    int NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(int node, int column) const;
    int AddNode(int parent, int entry, QList<QVariant> cells);
    void KeepId(int node);
    // The layout to change: a copy first while it is shared.
    TPickerLayout& OwnLayout();

    QStringList captions_;
    int idColumn_;
    std::shared_ptr<const TPickerRows> rows_;
    std::shared_ptr<const TPickerLayout> layout_;
    // The model's own copy of layout_ once it changed; null while shared.
    std::shared_ptr<TPickerLayout> ownLayout_;
};

// Makes a model row the grid's only selected and focused row, scrolled to
// come to rest near the top (the view goes to the last row first).
void FocusPickerRow(TGridView* grid, const QModelIndex& sourceRow);

} // namespace torvane

namespace torvane {

// Rows over cells made at once, laid out (in the order given, if any; see
// PreparePickerRows); on any thread.
TPreparedPickerRows PrepareMadeRows(int count, const std::function<const std::string&(int)>& idOf,
                                    const std::function<const std::string&(int)>& parentIdOf,
                                    const std::function<QList<QVariant>(int)>& cellsOf,
                                    const TPickerEntryOrder& before = {});

// Lets go of rows on a worker: a catalogue's thousands of cells are freed
// there when no model holds them any more.
void ReleasePickerRowsOnWorker(TPreparedPickerRows rows);

// The standard set-up of a picker's tree: read-only grid over the model,
// tree lines shown, incremental search without case.
void SetUpPickerTree(TGridView* grid, TPickerModel* model);
// A picker shown in a fixed order of its columns: the order its rows are
// prepared in (PreparePickerRows), each column compared as the grid compares
// its cells.
TPickerEntryOrder PickerKeyOrder(std::vector<TGridSortKey> keys);
// For a grid set to sort by the keys (SetSortKeys: its indicator, and what
// a header click sorts by) over rows prepared in their order: while the grid
// sorts so, it shows the rows as the model has them, so a catalogue's first
// showing sorts none. Called before each fill (a sort the user chose since
// stays).
void KeepPickerKeyOrder(TGridView* grid, const std::vector<TGridSortKey>& keys);
// Money as the pickers show it: "1,234.50".
QString PickerMoneyText(double value);

} // namespace torvane
