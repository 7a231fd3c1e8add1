#pragma once
// The grid proxy's sort through one key per row: the rows of one parent are
// ranked by the sort column once, so that each comparison of the sort reads
// two integers instead of two cells from the model. The ranks give exactly
// the order the proxy's compare of two cells gives (equal cells share a
// rank, so the proxy's stable sort keeps their order).
#include <QAbstractItemModel>
#include <future>
#include <map>
#include <optional>
#include <vector>

namespace torvane {

// One key of a grid's fixed sort order.
struct TGridSortKey {
    int Column = 0;
    Qt::SortOrder Order = Qt::AscendingOrder;
    bool operator==(const TGridSortKey&) const = default;
};

// How the grid proxy orders two values of the sort column.
struct TGridSortRules {
    int Role = Qt::EditRole;
    Qt::CaseSensitivity Case = Qt::CaseSensitive;
    bool LocaleAware = false;
    // Texts without regard to case first and by the user's locale next.
    bool Ansi = false;
    bool operator==(const TGridSortRules&) const = default;
};

// The rank of each row of parent by column (0 first; empty cells last);
// nullopt when the column's values are of mixed or unranked types (or hold
// NaN or invalid dates), which the proxy keeps comparing cell by cell.
// emptyCells, when given, counts the rows without a value.
std::optional<std::vector<int>> RankGridRows(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                                             const TGridSortRules& rules, int* emptyCells = nullptr);
// The same in two steps: the cells read (role of the rules) on the window's
// thread, ranked where it suits (the cells are values of their own).
std::vector<QVariant> ReadGridCells(const QAbstractItemModel& model, const QModelIndex& parent, int column, int role);
std::optional<std::vector<int>> RankGridCells(std::vector<QVariant> cells, const TGridSortRules& rules,
                                              int* emptyCells = nullptr);

// The ranks of the model, parent and columns the proxy sorts by, kept for
// each column ranked until the rows change (the model: the proxy may rank a
// group model's rows by the flat rows behind them). A column is ranked once
// the comparisons asked for reach a part of the rows (a sort asks rows x
// log rows of them, a single row's insert a few, which stay cell by cell),
// or handed in ranked (a list's worker ranks every column as it reads the
// rows); the proxy clears them whenever the source model changes.
class TGridRowOrderCache {
public:
    // The ranks to compare by, or null to compare the cells.
    const std::vector<int>* Ranks(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                                  const TGridSortRules& rules) {
        // Asked for each of a sort's comparisons: the ranks made are at hand.
        if (current_ && current_->Ranked && column == currentColumn_ && Holds(model, parent, rules))
            return current_->Ranks ? &*current_->Ranks : nullptr;
        return Prepare(model, parent, column, rules);
    }
    // The same, ranked now however few comparisons were asked.
    const std::vector<int>* RanksNow(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                                     const TGridSortRules& rules);
    void Clear() {
        valid_ = false;
        current_ = nullptr;
        columns_.clear();
    }
    // Whether ranks for these are made (or known not to be), and ranks made
    // elsewhere from the cells of parent and column as they are now.
    bool Ranked(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                const TGridSortRules& rules) const;
    void Put(const QAbstractItemModel& model, const QModelIndex& parent, int column, const TGridSortRules& rules,
             std::optional<std::vector<int>> ranks);

private:
    struct TColumnRanks {
        int Asked = 0;
        bool Ranked = false;
        std::optional<std::vector<int>> Ranks;
    };
    bool Holds(const QAbstractItemModel& model, const QModelIndex& parent, const TGridSortRules& rules) const {
        return valid_ && &model == model_ && parent == parent_ && rules == rules_;
    }
    // The ranks of column, after dropping those of other rows or rules.
    TColumnRanks& Column(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                         const TGridSortRules& rules);
    const std::vector<int>* Prepare(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                                    const TGridSortRules& rules);

    bool valid_ = false;
    const QAbstractItemModel* model_ = nullptr;
    QModelIndex parent_;
    TGridSortRules rules_;
    int rows_ = 0;
    std::map<int, TColumnRanks> columns_;
    // The column the last comparison asked for.
    TColumnRanks* current_ = nullptr;
    int currentColumn_ = -1;
};

// The cells of each of columns (role of the rules), read where the rows are
// at hand, to be ranked elsewhere (RankGridCells), each column apart.
using TGridColumnCells = std::map<int, std::vector<QVariant>>;
TGridColumnCells ReadGridColumns(const QAbstractItemModel& model, const QModelIndex& parent,
                                 const TGridSortRules& rules, const std::vector<int>& columns);

// Each column's cells ranked by the rules as TGridRowOrderCache ranks them,
// the columns side by side on threads kept for ranking, while the caller
// does its own work (a list's worker groups its rows): ranking many columns
// takes about as long as ranking the slowest (a column of distinct texts).
using TGridColumnRanks = std::map<int, std::optional<std::vector<int>>>;
class TGridColumnRanking {
public:
    TGridColumnRanking(TGridColumnCells cells, const TGridSortRules& rules);
    // Waits for every column's ranks; what a ranking threw is thrown here.
    TGridColumnRanks Take();

private:
    std::vector<std::pair<int, std::future<std::optional<std::vector<int>>>>> columns_;
};

// The ranks of the rows of parent by each of columns and the rules, made at
// once (the columns side by side): a worker ranks its own model holding the
// rows a grid is about to get, so that no first sort by a column shown
// ranks its cells on the window's thread.
TGridColumnRanks RankGridColumns(const QAbstractItemModel& model, const QModelIndex& parent,
                                 const TGridSortRules& rules, const std::vector<int>& columns);

// The ranks of the rows of parent by the sort keys as TGridKeyOrderCache's
// KeyRanks makes them, made at once (a worker ranks its own model holding
// the rows a grid is about to get); nullopt where KeyRanks would be null.
std::optional<std::vector<int>> RankGridRowsByKeys(const QAbstractItemModel& model, const QModelIndex& parent,
                                                   const std::vector<TGridSortKey>& keys);

// The ranks of the rows of one parent by the grid's sort keys, each column
// ranked in CompareGridValues's order (texts without regard to case first,
// by the locale next), made as TGridRowOrderCache makes its ranks. A column
// with an empty cell is not ranked (CompareGridValues finds an empty cell
// equal to any number), nor one of mixed types: those compare cell by cell.
class TGridKeyOrderCache {
public:
    const std::vector<int>* Ranks(const QAbstractItemModel& model, const QModelIndex& parent, int column);
    // The ranks by all the keys together, each column in its own direction
    // relative to the first key's (a sort by the first key's column in its
    // direction puts rank 0 first); null where Ranks would be null for a key.
    // now: made at once however few comparisons were asked.
    const std::vector<int>* KeyRanks(const QAbstractItemModel& model, const QModelIndex& parent,
                                     const std::vector<TGridSortKey>& keys, bool now = false);
    // Whether the key ranks of parent are made (or known not to be).
    bool KeyRanked(const QAbstractItemModel& model, const QModelIndex& parent,
                   const std::vector<TGridSortKey>& keys) const;
    // Key ranks made elsewhere (RankGridRowsByKeys) from the rows of parent
    // as they are now; ranks of another row count are dropped.
    void PutKeyRanks(const QAbstractItemModel& model, const QModelIndex& parent, const std::vector<TGridSortKey>& keys,
                     std::optional<std::vector<int>> ranks);
    void Clear() { valid_ = false; }

private:
    struct TColumnRanks {
        int Asked = 0;
        bool Ranked = false;
        std::optional<std::vector<int>> Ranks;
    };
    struct TParentRanks {
        int Rows = 0;
        std::map<int, TColumnRanks> Columns;
        std::vector<TGridSortKey> Keys;
        TColumnRanks KeyRanks;
    };
    void Validate(const QAbstractItemModel& model, const QModelIndex& parent);
    // Whether enough comparisons were asked to rank (counted in ranks).
    bool Due(TColumnRanks& ranks) const;
    const std::optional<std::vector<int>>& RankColumn(const QAbstractItemModel& model, int column);

    bool valid_ = false;
    // The ranks of every parent sorted since the model last changed: a grid
    // of groups sorts each group, and its next sort finds them made.
    std::map<std::pair<const QAbstractItemModel*, QModelIndex>, TParentRanks> parents_;
    const QAbstractItemModel* model_ = nullptr;
    QModelIndex parent_;
    TParentRanks* current_ = nullptr;
};

} // namespace torvane
