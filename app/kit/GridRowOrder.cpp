/*
 * Turns the cells of a grid column into integer ranks, so that sorting compares numbers instead of
 * model data. Cells are first copied out of the model, then checked to be of one type, turned into
 * typed keys, sorted and numbered, with nullopt passed up when no such order exists. Two caches
 * sit on top: one holds columns for a single model, parent and rule set, the other holds columns
 * and combined sort keys for several parents. Both count the comparisons asked for and rank once
 * that count passes a threshold, and both must be cleared when rows change, since they keep plain
 * model indexes and row counts. Ranking can also run on pool threads, which work on the copied
 * cells alone.
 */
#include "GridRowOrder.h"

#include <QDateTime>
#include <QHash>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace torvane {

namespace {

// Floor of the threshold max(32, rows / 16) that both caches use. A parent of 100 rows is ranked
// at the 32nd comparison, one of 4000 rows at the 250th.
constexpr int kLeastComparisonsToRank = 32;

// Rows with a value, sorted by less; rows without one (null cells) rank
// after them all, equal among themselves.
template <class T, class Less>
std::vector<int> RankSorted(std::vector<std::pair<T, int>>& values, int rows, Less less) {
    // The sort need not be stable, because equal values get the same rank below. It does need less
    // to be a strict weak ordering, which is why callers turn away NaN first.
    std::sort(values.begin(), values.end(), [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
    std::vector<int> ranks(static_cast<size_t>(rows), -1);
    int rank = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // In sorted order a neighbour is either equal or greater, so one call of less tells
        // whether a new rank starts. With "b", null, "a", "b" in rows 0 to 3 the sorted rows are
        // 2, 0, 3 and the result is 1, 2, 0, 1.
        if (i > 0 && less(values[i - 1].first, values[i].first))
            ++rank;
        ranks[static_cast<size_t>(values[i].second)] = rank;
    }
    // Rows still at -1 had no value. The rank after the last one used goes to them, or 0 when no
    // row had a value.
    const int nullRank = values.empty() ? 0 : rank + 1;
    std::replace(ranks.begin(), ranks.end(), -1, nullRank);
    return ranks;
}

// A typed key per row through key(value); nullopt when a value has none.
template <class Key, class MakeKey, class Less>
std::optional<std::vector<int>> RankBy(const std::vector<std::pair<QVariant, int>>& cells, int rows, MakeKey key,
                                       Less less) {
    std::vector<std::pair<Key, int>> values;
    values.reserve(cells.size());
    for (const auto& [cell, row] : cells) {
        std::optional<Key> made = key(cell);
        // One cell without a key gives up the whole column, since a partly ranked column could not
        // be mixed with cell by cell comparison in one sort.
        if (!made)
            return std::nullopt;
        values.emplace_back(std::move(*made), row);
    }
    return RankSorted(values, rows, less);
}

bool HasSurrogates(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// Texts as the proxy compares them. Without regard to case, Qt folds each
// character once per comparison; folding each text once and comparing the
// folded texts gives the same order, except that Qt orders folded
// characters by code point, so texts with surrogates keep its compare.
std::optional<std::vector<int>> RankTexts(const std::vector<std::pair<QVariant, int>>& cells, int rows,
                                          const TGridSortRules& rules) {
    struct TText {
        QString Text;
        QString Folded;
    };
    // Ansi implies a caseless first comparison whatever Case says. Folding starts out allowed for
    // such rules and is switched off for the whole column by the first text with a surrogate, so
    // that one sort does not mix two orders.
    const bool caseless = rules.Ansi || rules.Case == Qt::CaseInsensitive;
    bool foldOnce = caseless;
    // Each distinct text is folded and sorted once (a column of names
    // repeats a few hundred texts over its rows); equal texts share a rank.
    std::vector<std::pair<TText, int>> values;
    std::vector<int> distinctOfCell;
    distinctOfCell.reserve(cells.size());
    QHash<QString, int> distinctOfText;
    for (const auto& [cell, row] : cells) {
        QString text = cell.toString();
        auto found = distinctOfText.constFind(text);
        if (found == distinctOfText.constEnd()) {
            if (foldOnce && HasSurrogates(text))
                foldOnce = false;
            // The number is the text's position in values before sorting. It travels in the pair,
            // so RankSorted may reorder values and still return ranks indexed by this number.
            const int distinct = static_cast<int>(values.size());
            found = distinctOfText.insert(text, distinct);
            values.push_back({TText{std::move(text), {}}, distinct});
        }
        distinctOfCell.push_back(*found);
    }
    // Folding waits until all texts are seen, because a late surrogate would make the folded
    // copies useless.
    if (foldOnce)
        for (auto& value : values)
            value.first.Folded = value.first.Text.toCaseFolded();
    auto byLetters = [foldOnce](const TText& a, const TText& b) {
        return foldOnce ? a.Folded.compare(b.Folded) : a.Text.compare(b.Text, Qt::CaseInsensitive);
    };
    // The order of the tests matters: Ansi wins over LocaleAware, and LocaleAware over a plain
    // caseless compare. The lambda runs at once, and its result is indexed by distinct number, not
    // by row.
    const auto distinctRanks = [&] {
        const int distinct = static_cast<int>(values.size());
        if (rules.Ansi)
            return RankSorted(values, distinct, [&byLetters](const TText& a, const TText& b) {
                const int order = byLetters(a, b);
                // The locale decides only between texts equal without case: "Apple" and "apple"
                // fold alike and are then ordered by localeAwareCompare, while "apple" and
                // "Banana" are settled by their letters.
                return order != 0 ? order < 0 : QString::localeAwareCompare(a.Text, b.Text) < 0;
            });
        if (rules.LocaleAware)
            return RankSorted(values, distinct, [](const TText& a, const TText& b) {
                return QString::localeAwareCompare(a.Text, b.Text) < 0;
            });
        if (caseless)
            return RankSorted(values, distinct,
                              [&byLetters](const TText& a, const TText& b) { return byLetters(a, b) < 0; });
        return RankSorted(values, distinct, [](const TText& a, const TText& b) { return a.Text.compare(b.Text) < 0; });
    }();
    // Rows without a text rank after the others, as RankSorted ranks them.
    const int nullRank = distinctRanks.empty() ? 0 : *std::max_element(distinctRanks.begin(), distinctRanks.end()) + 1;
    // Rows start at the null rank, and the loop overwrites those with a text. For "x", empty, "x",
    // "c" the distinct ranks are x 1 and c 0, so the rows get 1, 2, 1, 0.
    std::vector<int> ranks(static_cast<size_t>(rows), nullRank);
    for (size_t i = 0; i < cells.size(); ++i)
        ranks[static_cast<size_t>(cells[i].second)] = distinctRanks[static_cast<size_t>(distinctOfCell[i])];
    return ranks;
}

template <class T> std::optional<T> Plain(const QVariant& cell) { return cell.value<T>(); }

} // namespace

// Reads the model directly, so it belongs on the thread that owns the model. The result is indexed
// by row, which lets the later steps do without the model.
std::vector<QVariant> ReadGridCells(const QAbstractItemModel& model, const QModelIndex& parent, int column, int role) {
    const int rows = model.rowCount(parent);
    std::vector<QVariant> cells;
    cells.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        cells.push_back(model.index(row, column, parent).data(role));
    return cells;
}

std::optional<std::vector<int>> RankGridRows(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                                             const TGridSortRules& rules, int* emptyCells) {
    return RankGridCells(ReadGridCells(model, parent, column, rules.Role), rules, emptyCells);
}

std::optional<std::vector<int>> RankGridCells(std::vector<QVariant> values, const TGridSortRules& rules,
                                              int* emptyCells) {
    const int rows = static_cast<int>(values.size());
    std::vector<std::pair<QVariant, int>> cells;
    cells.reserve(static_cast<size_t>(rows));
    int type = QMetaType::UnknownType;
    if (emptyCells)
        *emptyCells = 0;
    for (int row = 0; row < rows; ++row) {
        QVariant cell = std::move(values[static_cast<size_t>(row)]);
        const int cellType = cell.typeId();
        // Empty here means a QVariant without a type. An empty string still has the type QString
        // and is ranked as a text, ahead of the empty cells.
        if (cellType == QMetaType::UnknownType) {
            if (emptyCells)
                ++*emptyCells;
            continue; // an empty cell: last
        }
        // The first cell with a value fixes the type for the column. Any other type ends the
        // ranking, even a close one: an Int followed by a LongLong gives nullopt. The count in
        // emptyCells then covers just the rows read so far.
        if (type == QMetaType::UnknownType)
            type = cellType;
        else if (cellType != type)
            return std::nullopt;
        cells.emplace_back(std::move(cell), row);
    }
    const auto less = [](const auto& a, const auto& b) { return a < b; };
    switch (type) {
    case QMetaType::UnknownType:
        // No row had a value, or there are no rows: all share rank 0.
        return std::vector<int>(static_cast<size_t>(rows), 0);
    case QMetaType::QString:
        return RankTexts(cells, rows, rules);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return RankBy<qlonglong>(cells, rows, Plain<qlonglong>, less);
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return RankBy<qulonglong>(cells, rows, Plain<qulonglong>, less);
    case QMetaType::Double:
        return RankBy<double>(
            cells, rows,
            [](const QVariant& cell) -> std::optional<double> {
                const double value = cell.toDouble();
                // NaN compares as neither less nor greater than any number, so it would seem equal
                // to both 1 and 2 and break the sort's ordering.
                return std::isnan(value) ? std::nullopt : std::optional(value);
            },
            less);
    case QMetaType::QDate:
        return RankBy<qint64>(
            cells, rows,
            [](const QVariant& cell) -> std::optional<qint64> {
                const QDate date = cell.toDate();
                return date.isValid() ? std::optional(date.toJulianDay()) : std::nullopt;
            },
            less);
    case QMetaType::QDateTime:
        return RankBy<qint64>(
            cells, rows,
            [](const QVariant& cell) -> std::optional<qint64> {
                const QDateTime moment = cell.toDateTime();
                // Milliseconds since the epoch compare moments, so the same instant given in two
                // time zones shares a rank.
                return moment.isValid() ? std::optional(moment.toMSecsSinceEpoch()) : std::nullopt;
            },
            less);
    default:
        return std::nullopt;
    }
}

TGridRowOrderCache::TColumnRanks& TGridRowOrderCache::Column(const QAbstractItemModel& model, const QModelIndex& parent,
                                                             int column, const TGridSortRules& rules) {
    // A change of model, parent or rules drops all columns held. Clear has to come first, as it
    // resets valid_, and the row count is read again for the threshold.
    if (!Holds(model, parent, rules)) {
        Clear();
        valid_ = true;
        model_ = &model;
        parent_ = parent;
        rules_ = rules;
        rows_ = model.rowCount(parent);
    }
    TColumnRanks& ranks = columns_[column];
    // The pointer stays good while other columns are added, because std::map does not move its
    // elements. Clear resets it together with the map.
    current_ = &ranks;
    currentColumn_ = column;
    return ranks;
}

const std::vector<int>* TGridRowOrderCache::Prepare(const QAbstractItemModel& model, const QModelIndex& parent,
                                                    int column, const TGridSortRules& rules) {
    TColumnRanks& ranks = Column(model, parent, column, rules);
    if (!ranks.Ranked) {
        // Null tells the caller to compare the cells itself. With 1600 rows the first 99 calls
        // return null and the 100th ranks the column.
        if (++ranks.Asked < std::max(kLeastComparisonsToRank, rows_ / 16))
            return nullptr;
        // Set whatever the outcome, so a column that cannot be ranked is tried once and not at
        // each later comparison.
        ranks.Ranked = true;
        ranks.Ranks = RankGridRows(model, parent, column, rules);
    }
    return ranks.Ranks ? &*ranks.Ranks : nullptr;
}

const std::vector<int>* TGridRowOrderCache::RanksNow(const QAbstractItemModel& model, const QModelIndex& parent,
                                                     int column, const TGridSortRules& rules) {
    TColumnRanks& ranks = Column(model, parent, column, rules);
    if (!ranks.Ranked) {
        ranks.Ranked = true;
        ranks.Ranks = RankGridRows(model, parent, column, rules);
    }
    return ranks.Ranks ? &*ranks.Ranks : nullptr;
}

bool TGridRowOrderCache::Ranked(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                                const TGridSortRules& rules) const {
    // Unlike the other lookups this one leaves the cache as it is: asking about other rows or
    // rules drops nothing and adds no column.
    if (!Holds(model, parent, rules))
        return false;
    const auto found = columns_.find(column);
    return found != columns_.end() && found->second.Ranked;
}

// Goes through Column, so handing in ranks for another parent or other rules drops what was held.
// A nullopt is kept as well and marks the column as one to compare cell by cell.
void TGridRowOrderCache::Put(const QAbstractItemModel& model, const QModelIndex& parent, int column,
                             const TGridSortRules& rules, std::optional<std::vector<int>> ranks) {
    TColumnRanks& made = Column(model, parent, column, rules);
    made.Asked = 0;
    made.Ranked = true;
    made.Ranks = std::move(ranks);
}

TGridColumnCells ReadGridColumns(const QAbstractItemModel& model, const QModelIndex& parent,
                                 const TGridSortRules& rules, const std::vector<int>& columns) {
    TGridColumnCells cells;
    // Columns the model does not have are skipped and get no entry in the result.
    for (const int column : columns)
        if (column >= 0 && column < model.columnCount(parent))
            cells[column] = ReadGridCells(model, parent, column, rules.Role);
    return cells;
}

namespace {

// Threads of their own, kept between lists (their memory stays at hand for
// the next list's ranks); a ranking never waits for another, so one list's
// worker waiting for its columns holds up no other work. Made by whichever
// thread ranks first (a worker, which can parent no object of the window's
// thread), and left to the end of the process.
QThreadPool& RankingThreads() {
    // A function's static is initialised once even when several threads arrive together.
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return made;
    }();
    return *pool;
}

} // namespace

TGridColumnRanking::TGridColumnRanking(TGridColumnCells cells, const TGridSortRules& rules) {
    using TTask = std::packaged_task<std::optional<std::vector<int>>()>;
    for (auto& [column, columnCells] : cells) {
        // A packaged_task can be moved but not copied, so the pool's callable shares it through a
        // pointer. The task owns its cells and rules and does not refer to the ranking object,
        // which may therefore go before the task has run.
        auto task = std::make_shared<TTask>(
            [cells = std::move(columnCells), rules]() mutable { return RankGridCells(std::move(cells), rules); });
        columns_.emplace_back(column, task->get_future());
        RankingThreads().start([task] { (*task)(); });
    }
}

TGridColumnRanks TGridColumnRanking::Take() {
    TGridColumnRanks ranks;
    for (auto& [column, ranked] : columns_)
        ranks[column] = ranked.get();
    // Each future gives its result once, so a second Take returns an empty map.
    columns_.clear();
    return ranks;
}

TGridColumnRanks RankGridColumns(const QAbstractItemModel& model, const QModelIndex& parent,
                                 const TGridSortRules& rules, const std::vector<int>& columns) {
    return TGridColumnRanking(ReadGridColumns(model, parent, rules, columns), rules).Take();
}

void TGridKeyOrderCache::Validate(const QAbstractItemModel& model, const QModelIndex& parent) {
    // Clear merely lowers valid_; the old ranks are dropped here, at the next use. current_ points
    // into parents_ and must be reset with it.
    if (!valid_) {
        parents_.clear();
        current_ = nullptr;
        valid_ = true;
    }
    if (current_ && &model == model_ && parent == parent_)
        return;
    model_ = &model;
    parent_ = parent;
    // Going back to a parent seen before finds its ranks and comparison counts again. Rows is read
    // for a new entry only, which relies on Clear being called when rows come or go.
    const auto [at, made] = parents_.try_emplace(std::make_pair(&model, parent));
    if (made)
        at->second.Rows = model.rowCount(parent);
    current_ = &at->second;
}

bool TGridKeyOrderCache::Due(TColumnRanks& ranks) const {
    // Each call counts as one comparison, so call it once per request and after Validate, which
    // sets current_.
    return ++ranks.Asked >= std::max(kLeastComparisonsToRank, current_->Rows / 16);
}

namespace {

// A sort key's column ranked in CompareGridValues's order.
std::optional<std::vector<int>> RankKeyColumn(const QAbstractItemModel& model, const QModelIndex& parent, int column) {
    // CompareGridValues's order of texts is the caseless-then-locale one.
    const TGridSortRules rules{Qt::EditRole, Qt::CaseInsensitive, false, true};
    int empty = 0;
    std::optional<std::vector<int>> ranks = RankGridRows(model, parent, column, rules, &empty);
    // An empty cell that equals any number fits no ranking: 1 and 2 would both equal it, yet 1 is
    // less than 2.
    if (empty > 0)
        ranks.reset();
    return ranks;
}

// The ranks by all the keys from each key's column ranks.
std::vector<int> CombineKeyRanks(const std::vector<const std::vector<int>*>& columns,
                                 const std::vector<TGridSortKey>& keys, std::size_t rows) {
    // A single key's direction is left to the sort that reads the ranks, so the column's own ranks
    // serve unchanged.
    if (columns.size() == 1)
        return *columns.front();
    // Rows by each key's rank in turn, a key against the first key's
    // direction reversed; equal rows share a rank.
    const Qt::SortOrder first = keys.front().Order;
    const auto before = [&](int a, int b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const int x = (*columns[k])[static_cast<std::size_t>(a)];
            const int y = (*columns[k])[static_cast<std::size_t>(b)];
            // Take a descending first key and an ascending second. Two rows tie on the first and
            // have second ranks 0 and 1: the directions differ, so the row with 1 comes first here
            // and gets the lower combined rank. The descending sort then turns this round, and the
            // second key reads 0, 1 as wanted.
            if (x != y)
                return keys[k].Order == first ? x < y : x > y;
        }
        return false;
    };
    std::vector<int> order(rows);
    for (std::size_t row = 0; row < order.size(); ++row)
        order[row] = static_cast<int>(row);
    std::sort(order.begin(), order.end(), before);
    std::vector<int> ranks(order.size(), 0);
    int rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && before(order[i - 1], order[i]))
            ++rank;
        ranks[static_cast<std::size_t>(order[i])] = rank;
    }
    return ranks;
}

} // namespace

std::optional<std::vector<int>> RankGridRowsByKeys(const QAbstractItemModel& model, const QModelIndex& parent,
                                                   const std::vector<TGridSortKey>& keys) {
    if (keys.empty())
        return std::nullopt;
    std::vector<std::vector<int>> ranked;
    ranked.reserve(keys.size());
    for (const TGridSortKey& key : keys) {
        std::optional<std::vector<int>> column = RankKeyColumn(model, parent, key.Column);
        if (!column)
            return std::nullopt;
        ranked.push_back(std::move(*column));
    }
    // Pointers are taken after ranked is filled, so no later push_back can move the vectors they
    // point to.
    std::vector<const std::vector<int>*> columns;
    for (const std::vector<int>& column : ranked)
        columns.push_back(&column);
    return CombineKeyRanks(columns, keys, static_cast<std::size_t>(model.rowCount(parent)));
}

const std::optional<std::vector<int>>& TGridKeyOrderCache::RankColumn(const QAbstractItemModel& model, int column) {
    // Works on current_ and parent_, so Validate must have run for the same model and parent. It
    // ignores the comparison count; callers decide beforehand whether ranking is due.
    TColumnRanks& ranks = current_->Columns[column];
    if (!ranks.Ranked) {
        ranks.Ranked = true;
        ranks.Ranks = RankKeyColumn(model, parent_, column);
    }
    return ranks.Ranks;
}

void TGridKeyOrderCache::PutKeyRanks(const QAbstractItemModel& model, const QModelIndex& parent,
                                     const std::vector<TGridSortKey>& keys, std::optional<std::vector<int>> ranks) {
    // Ranks that are missing or of the wrong length leave the cache untouched, so KeyRanks still
    // makes its own when asked.
    if (!ranks || ranks->size() != static_cast<std::size_t>(model.rowCount(parent)))
        return;
    Validate(model, parent);
    current_->Keys = keys;
    current_->KeyRanks = {};
    current_->KeyRanks.Ranked = true;
    current_->KeyRanks.Ranks = std::move(ranks);
}

const std::vector<int>* TGridKeyOrderCache::Ranks(const QAbstractItemModel& model, const QModelIndex& parent,
                                                  int column) {
    Validate(model, parent);
    TColumnRanks& ranks = current_->Columns[column];
    // Ranked is tested first, so counting stops once the column has been tried.
    if (!ranks.Ranked && !Due(ranks))
        return nullptr;
    const auto& ranked = RankColumn(model, column);
    return ranked ? &*ranked : nullptr;
}

bool TGridKeyOrderCache::KeyRanked(const QAbstractItemModel& model, const QModelIndex& parent,
                                   const std::vector<TGridSortKey>& keys) const {
    // After Clear the old entries are still in parents_ until the next Validate, so they must not
    // be consulted.
    if (!valid_)
        return false;
    const auto found = parents_.find(std::make_pair(&model, parent));
    return found != parents_.end() && found->second.Keys == keys && found->second.KeyRanks.Ranked;
}

const std::vector<int>* TGridKeyOrderCache::KeyRanks(const QAbstractItemModel& model, const QModelIndex& parent,
                                                     const std::vector<TGridSortKey>& keys, bool now) {
    Validate(model, parent);
    TParentRanks& current = *current_;
    // New keys or directions drop the combined ranks and their count, but the column ranks stay.
    // Reversing the second key therefore costs a new combination and no new reading of cells.
    if (keys != current.Keys) {
        current.Keys = keys;
        current.KeyRanks = {};
    }
    if (keys.empty())
        return nullptr;
    if (!current.KeyRanks.Ranked) {
        if (!now && !Due(current.KeyRanks))
            return nullptr;
        // Set before the columns are tried, so the early return below is remembered: later calls
        // with the same keys find no ranks and return null at once.
        current.KeyRanks.Ranked = true;
        std::vector<const std::vector<int>*> columns;
        for (const TGridSortKey& key : keys) {
            const auto& ranked = RankColumn(model, key.Column);
            if (!ranked)
                return nullptr;
            // The pointers lead into the parent's Columns map, whose elements stay in place while
            // RankColumn adds further columns.
            columns.push_back(&*ranked);
        }
        current.KeyRanks.Ranks = CombineKeyRanks(columns, keys, static_cast<std::size_t>(current.Rows));
    }
    return current.KeyRanks.Ranks ? &*current.KeyRanks.Ranks : nullptr;
}

} // namespace torvane
