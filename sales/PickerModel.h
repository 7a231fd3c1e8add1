#pragma once
// TPickerModel: the rows of an accounting picker (a flat list or a tree of
// parents and children), each row the cells of its columns with the entry's
// list id in one of them. Rows are found by list id without case. The
// pickers' grid shows it; FocusPickerRow moves the grid to a row.
//
// A fill keeps the entries (TPickerRows) and makes a cell's value only when
// the view, the sort or a filter asks for it: no object per cell, so a
// letter of many thousand customers fills in one short step.
#include <QAbstractItemModel>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace torvane {

class TGridView;

// The entries a picker shows, read while the model shows them: a fill hands
// the model its own copy, so nothing it reads is changed or freed meanwhile.
class TPickerRows {
public:
    virtual ~TPickerRows() = default;
    virtual int Count() const = 0;
    virtual const std::string& IdOf(int entry) const = 0;
    // Empty for a root entry.
    virtual const std::string& ParentIdOf(int entry) const = 0;
    // An invalid value: an empty cell.
    virtual QVariant CellOf(int entry, int column) const = 0;
};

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
    // The same over cells made at once (short lists).
    void FillTree(int count, const std::function<const std::string&(int)>& idOf,
                  const std::function<const std::string&(int)>& parentIdOf,
                  const std::function<QList<QVariant>(int)>& cellsOf);
    // The first row (in the order added) with that list id; invalid when
    // none or the id is empty.
    QModelIndex RowOfId(const std::string& id) const;
    // The list id of a row (any column of it).
    std::string IdOfRow(const QModelIndex& row) const;
    bool IsEmpty() const { return top_.empty(); }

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
    // One row: an entry of rows_, or cells of its own once set or appended.
    struct TNode {
        int Entry = -1;
        int Parent = -1;
        int Position = 0;
        std::vector<int> Children;
        QList<QVariant> Cells;
    };
    const std::vector<int>& ChildrenOf(int node) const { return node < 0 ? top_ : nodes_[node].Children; }
    int NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(int node, int column) const;
    int AddNode(int parent, int entry, QList<QVariant> cells);
    void KeepId(int node);

    QStringList captions_;
    int idColumn_;
    std::shared_ptr<const TPickerRows> rows_;
    std::vector<TNode> nodes_;
    std::vector<int> top_;
    std::unordered_map<std::string, int> byId_;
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
