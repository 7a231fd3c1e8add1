/*
 * Shows a source model as a sortable, filterable tree grid with summary footers, preview lines,
 * incremental search and context menus. Data goes from the source model through the proxy, which
 * filters and orders it, to the view, which paints it; the menu acts on both. A sort takes one of
 * two routes: the proxy's own sort, or, when the source is a grouping model that allows it,
 * reordering inside that model while the proxy stays unsorted. Row ranks and summaries are cached,
 * so a change to the source, the sort rules or the filters has to pass through the handlers that
 * drop or check these caches.
 */
#include "GridView.h"

#include "app/kit/GridBands.h"
#include "app/kit/GridGroupModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "utils/ExceptionChain.h"
#include "utils/widgets/CellTextDelegate.h"
#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

// The text a column filter matches a cell by: the model's display value, not
// the grid's formatting of it, so that the values a column lists, the value
// a cell's menu picks and the rows that pass agree on number columns too.
QString FilterText(const QModelIndex& cell) { return cell.data(Qt::DisplayRole).toString(); }

} // namespace

// --- Proxy -------------------------------------------------------------------

TGridProxyModel::TGridProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // A parent row passes when a row below it passes. Group rows have no matching cell text of
    // their own, so without this a column filter would hide the groups together with their
    // matching rows.
    setRecursiveFilteringEnabled(true);
    // The rules are read once a change, not in each of a sort's comparisons.
    connect(this, &QSortFilterProxyModel::sortRoleChanged, this, &TGridProxyModel::ReadSortRules);
    connect(this, &QSortFilterProxyModel::sortCaseSensitivityChanged, this, &TGridProxyModel::ReadSortRules);
    connect(this, &QSortFilterProxyModel::sortLocaleAwareChanged, this, &TGridProxyModel::ReadSortRules);
    // Sorting reads the typed value, not the shown text: as numbers 9 comes before 10, while as
    // text "10" would come before "9".
    setSortRole(Qt::EditRole);
    // Fills the stored rules even if the setter above emitted nothing. If its signal has already
    // filled them, the equality test makes this call do nothing.
    ReadSortRules();
}

// Takes one copy of the role, case, locale and ANSI settings that decide how two cells compare.
// Cached ranks are stored and looked up together with these rules, so the copy must be renewed
// before anything sorts again.
void TGridProxyModel::ReadSortRules() {
    const TGridSortRules rules{sortRole(), sortCaseSensitivity(), isSortLocaleAware(), ansiSort_};
    // SetAnsiSort can arrive here twice, through the locale signal and by its own call. The second
    // pass finds equal rules and stops, so the rows aren't sorted again for nothing.
    if (rules == sortRules_)
        return;
    sortRules_ = rules;
    // The proxy sorted again before it told of the change, by the old rules.
    if (sortColumn() >= 0)
        invalidate();
    // Covers the case where a group model holds the order. The proxy's sort column is then -1, so
    // the invalidate above is skipped and this call renews the order instead.
    SortAgain();
}

// A column holds either a value filter or a relative date filter, so setting one erases the other.
// The list is what callers read back and the set is what filterAcceptsRow searches; both must
// change together. An empty list is still a filter: no text is in it, so it rejects the rows as
// long as the source has that column.
void TGridProxyModel::SetColumnFilter(int column, const QStringList& values) {
    dateFilters_.erase(column);
    filters_[column] = values;
    filterSets_[column] = QSet<QString>(values.begin(), values.end());
    invalidateRowsFilter();
}

void TGridProxyModel::ClearColumnFilter(int column) {
    filterSets_.erase(column);
    // Both erasures run before the test. Written as one || expression, the second would be skipped
    // whenever the first removed something.
    const bool values = filters_.erase(column) > 0;
    const bool dates = dateFilters_.erase(column) > 0;
    if (values || dates)
        invalidateRowsFilter();
}

void TGridProxyModel::ClearFilters() {
    // Nothing set means nothing hidden, so the cost of filtering the rows again is saved.
    // filterSets_ needs no test of its own because it changes together with filters_.
    if (filters_.empty() && dateFilters_.empty())
        return;
    filters_.clear();
    filterSets_.clear();
    dateFilters_.clear();
    invalidateRowsFilter();
}

void TGridProxyModel::SetRelativeDateFilter(int column, TRelativeDateFilter filter) {
    filters_.erase(column);
    filterSets_.erase(column);
    dateFilters_[column] = filter;
    invalidateRowsFilter();
}

std::optional<TRelativeDateFilter> TGridProxyModel::RelativeDateFilter(int column) const {
    const auto found = dateFilters_.find(column);
    return found == dateFilters_.end() ? std::nullopt : std::optional(found->second);
}

bool TGridProxyModel::IsColumnFiltered(int column) const {
    return filters_.count(column) > 0 || dateFilters_.count(column) > 0;
}

// The rows that pass a relative date filter depend on the current day, so a new day filters again.
// Value filters don't read the day and cause no work here.
void TGridProxyModel::SetToday(QDate today) {
    today_ = today;
    if (!dateFilters_.empty())
        invalidateRowsFilter();
}

void TGridProxyModel::SetAnsiSort(bool on) {
    // The flag must be set before the locale setting changes: that change signals ReadSortRules at
    // once, which would otherwise copy the rules with the old flag.
    ansiSort_ = on;
    setSortLocaleAware(on);
    ReadSortRules();
    invalidate();
}

// A compare function replaces the ranks and the group model's ordering. With one set,
// CanOrderInGroupModel is false, so SortAgain gives up an order held in the group model and hands
// the same column and direction to the proxy.
void TGridProxyModel::SetCompareFunction(TCompareFunction compare) {
    compare_ = std::move(compare);
    invalidate();
    SortAgain();
}

void TGridProxyModel::SetGroupCompareFunction(TGroupCompareFunction compare) {
    groupCompare_ = std::move(compare);
    // Groups may now move, which ordering inside the group model can't do because it moves rows
    // only within their groups. Clearing the flag makes SortAgain fall back to the proxy's own
    // sort.
    groupsInModelOrder_ = false;
    invalidate();
    SortAgain();
}

// Pins the groups to the grouping model's order and lets a sort move just the rows inside them.
// The comparison by row number serves the times when the proxy sorts; the flag opens the route
// through the group model.
void TGridProxyModel::SetGroupsInModelOrder() {
    // The proxy's own sort, when it sorts, keeps them so too.
    groupCompare_ = [](const QModelIndex& left, const QModelIndex& right) {
        return left.row() < right.row() ? -1 : left.row() > right.row() ? 1 : 0;
    };
    groupsInModelOrder_ = true;
    invalidate();
    // A sort already in force in the proxy is moved over to the group model straight away. If that
    // isn't possible the call returns false and the proxy's sort stays as it is.
    if (const int column = sortColumn(); column >= 0)
        OrderInGroupModel(column, sortOrder());
}

// Conditions for leaving the order to the group model: groups keep their places, a column is
// grouped, a flat source exists and no compare function is set. Those functions are called with
// indexes of the proxy's source model, while this route compares row numbers of the flat source.
bool TGridProxyModel::CanOrderInGroupModel() const {
    return groupsInModelOrder_ && groupSource_ && groupSource_->GroupColumn() >= 0 && groupSource_->SourceModel() &&
           !compare_ && !columnCompare_;
}

// Orders each group's rows inside the group model and returns false, with nothing changed, when
// that isn't possible, so that callers can fall back to the proxy. Ranks hold one number per flat
// row: with ranks 2, 0, 1 an ascending sort gives rows 1, 2, 0 and a descending one 0, 2, 1. The
// quiet form serves a reset in progress, when the proxy hasn't taken the new rows yet and must be
// neither sorted nor filtered.
bool TGridProxyModel::OrderInGroupModel(int column, Qt::SortOrder order, bool quiet) {
    if (column < 0 || !CanOrderInGroupModel())
        return false;
    const QAbstractItemModel& rows = *groupSource_->SourceModel();
    // The sort keys take effect when the sorted column is the first key's. A sort by another
    // column goes by that column alone.
    const bool byKeys = !sortKeys_.empty() && column == sortKeys_.front().Column;
    const std::vector<int>* ranks =
        byKeys ? keyOrder_.KeyRanks(rows, {}, sortKeys_, true) : rowOrder_.RanksNow(rows, {}, column, sortRules_);
    // Ranks are indexed by flat row number below. A vector of another length would be read out of
    // range or leave rows unranked, so it is dropped and the cells are compared directly.
    if (ranks && ranks->size() != static_cast<std::size_t>(rows.rowCount()))
        ranks = nullptr;
    // From here on the proxy shows each group's rows in the group model's
    // order (after a reset it has no order of its own to drop).
    if (!quiet && (sortColumn() >= 0 || sortOrder() != Qt::AscendingOrder))
        QSortFilterProxyModel::sort(-1, Qt::AscendingOrder);
    // Sent before a row moves: the view answers by noting its focused and selected rows by their
    // flat row numbers, which it can't work out once the places have changed.
    if (!quiet)
        emit RowsAboutToBeReordered();
    const bool up = order == Qt::AscendingOrder;
    if (ranks) {
        const std::vector<int>& rank = *ranks;
        groupSource_->OrderGroupRows([&rank, up](int left, int right) {
            const int l = rank[static_cast<std::size_t>(left)];
            const int r = rank[static_cast<std::size_t>(right)];
            // Descending swaps the operands instead of negating the answer. Equal ranks then give
            // false both ways, as a sort's comparison requires; a negated less-than would call
            // equal rows less than each other.
            return up ? l < r : r < l;
        });
    } else {
        // Cells of mixed types (or keys with empty cells) compare one by
        // one, as the proxy's own sort compares them.
        const auto less = [this, &rows, column, byKeys](int left, int right) {
            const QModelIndex l = rows.index(left, column);
            const QModelIndex r = rows.index(right, column);
            return byKeys ? CompareBySortKeys(l, r) < 0 : CellLessThan(l, r);
        };
        groupSource_->OrderGroupRows(
            [&less, up](int left, int right) { return up ? less(left, right) : less(right, left); });
    }
    // From now on these three fields are the record of the sort, because the proxy's own sort
    // column is -1. SortAgain, SourceReset and setSourceModel repeat the order from them.
    rowsOrdered_ = true;
    orderColumn_ = column;
    order_ = order;
    // The rows the filter shows, at their new places.
    if (!quiet && Filtering())
        invalidateRowsFilter();
    if (!quiet)
        emit RowsReordered();
    return true;
}

// Puts the groups' rows back in source order and gives up the recorded sort, so that the proxy can
// sort by itself or show the rows unsorted. The flag is cleared first, and without a group model
// there is nothing to put back.
void TGridProxyModel::LeaveGroupModelOrder() {
    if (!rowsOrdered_)
        return;
    rowsOrdered_ = false;
    if (!groupSource_)
        return;
    emit RowsAboutToBeReordered();
    groupSource_->OrderGroupRowsAsSource();
    if (Filtering())
        invalidateRowsFilter();
    emit RowsReordered();
}

// Repeats a sort held by the group model after something it depends on has changed. If the group
// model may no longer order the rows, the same column and direction pass to the proxy. It does
// nothing while the proxy itself sorts, since invalidate() covers that.
void TGridProxyModel::SortAgain() {
    if (!rowsOrdered_ || OrderInGroupModel(orderColumn_, order_))
        return;
    const int column = orderColumn_;
    const Qt::SortOrder order = order_;
    LeaveGroupModelOrder();
    QSortFilterProxyModel::sort(column, order);
}

// Hands over ranks that were prepared for the rows a reset brings in. They are moved out and the
// field cleared first, so they serve a single reset. The two Put methods still check them against
// the present keys, rules and row count.
void TGridProxyModel::TakeExpectedRanks() {
    if (!expectedRanks_)
        return;
    TExpectedRanks ranks = std::move(*expectedRanks_);
    expectedRanks_.reset();
    PutSortKeyRanks(ranks.Keys, std::move(ranks.KeyRanks));
    PutColumnRanks(ranks.Rules, std::move(ranks.ColumnRanks));
}

void TGridProxyModel::SourceReset() {
    // Must come after the reset handler has emptied the caches and before the rows are ordered:
    // earlier the ranks would be wiped, later the ordering would have to rank the rows itself.
    TakeExpectedRanks();
    // A group model rebuilds its groups with their rows in source order:
    // ordered again before the proxy and its view take the new rows.
    if (!rowsOrdered_ || OrderInGroupModel(orderColumn_, order_, true))
        return;
    rowsOrdered_ = false;
    // No longer a group model's to order (ungrouped): the proxy sorts once
    // it has taken the reset.
    QMetaObject::invokeMethod(
        this, [this, column = orderColumn_, order = order_] { QSortFilterProxyModel::sort(column, order); },
        Qt::QueuedConnection);
}

// Decides whether changed cells can move rows that the group model has ordered. Changes to
// top-level rows are passed over, because the ordered rows lie inside groups. With sort keys on
// columns 3 and 5, a change to columns 4 to 6 misses the first key but touches the second, so the
// rows are ordered again.
void TGridProxyModel::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (!rowsOrdered_ || sortAgainPosted_ || !topLeft.parent().isValid())
        return;
    const auto within = [&](int column) { return topLeft.column() <= column && column <= bottomRight.column(); };
    bool ordering = within(orderColumn_);
    if (!sortKeys_.empty() && orderColumn_ == sortKeys_.front().Column)
        for (const TGridSortKey& key : sortKeys_)
            ordering = ordering || within(key.Column);
    if (!ordering)
        return;
    // Changed values move their rows once the changes are done (a run of
    // them orders the rows once).
    sortAgainPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before sorting, so that a change reported while the rows are being ordered
            // can post another round and isn't swallowed.
            sortAgainPosted_ = false;
            SortAgain();
        },
        Qt::QueuedConnection);
}

bool TGridProxyModel::IsGroupRow(const QModelIndex& sourceIndex) const {
    // A group model answers without counting the group's rows.
    if (groupSource_)
        return groupSource_->IsGroupRow(sourceIndex);
    // Children hang under a row's first column, so the question is put to column 0 whichever cell
    // was passed in.
    return sourceModel() && sourceModel()->hasChildren(sourceIndex.siblingAtColumn(0));
}

bool TGridProxyModel::GroupRowPair(const QModelIndex& left, const QModelIndex& right,
                                   const QModelIndex& sourceParent) const {
    // A grouping model's top-level rows are all group rows: the sort of a
    // year's 19,000 groups asks no row.
    if (groupSource_)
        return !sourceParent.isValid() && groupSource_->GroupColumn() >= 0;
    return HasGroupRows(sourceParent) && IsGroupRow(left) && IsGroupRow(right);
}

bool TGridProxyModel::HasGroupRows(const QModelIndex& sourceParent) const {
    // A group model's group rows are its top level's.
    if (groupSource_)
        return !sourceParent.isValid() && groupSource_->GroupColumn() >= 0 && groupSource_->rowCount() > 0;
    // One parent's answer is remembered, because a sort asks the same question in its comparisons.
    // The scan stops at the first row with children; a plain list is read to its end, but once.
    // The handlers for source changes reset the answer.
    if (!groupRows_ || groupRows_->first != sourceParent) {
        const QAbstractItemModel* model = sourceModel();
        const int rows = model ? model->rowCount(sourceParent) : 0;
        bool any = false;
        for (int row = 0; row < rows && !any; ++row)
            any = model->hasChildren(model->index(row, 0, sourceParent));
        groupRows_ = {sourceParent, any};
    }
    return groupRows_->second;
}

// Replaces the keys and the per-column compare function together and drops a whole-row compare
// function, which lessThan would otherwise ask first. Ranks made for the former keys are cleared
// before invalidate() makes the proxy compare again.
void TGridProxyModel::SetSortKeys(std::vector<TGridSortKey> keys, TColumnCompareFunction columnCompare) {
    sortKeys_ = std::move(keys);
    columnCompare_ = std::move(columnCompare);
    compare_ = {};
    keyOrder_.Clear();
    invalidate();
    SortAgain();
}

// While the flag is on, group rows report no display text. The view switches it on around
// measuring and base painting, so that captions neither widen a column nor get drawn inside one
// cell, and switches it off straight after.
QVariant TGridProxyModel::data(const QModelIndex& index, int role) const {
    if (groupRowTextsBlank_ && role == Qt::DisplayRole && IsGroupRow(mapToSource(index)))
        return {};
    return QSortFilterProxyModel::data(index, role);
}

// Counts the data rows of the flat source when one lies behind a group model. The proxy's own row
// count would give the number of groups.
int TGridProxyModel::RowsBehind() const { return sourceModel() ? RowsModel()->rowCount() : 0; }

// Accepts ranks made elsewhere if they answer the question now asked: the same keys and no
// per-column compare function, whose verdicts such ranks don't contain.
void TGridProxyModel::PutSortKeyRanks(const std::vector<TGridSortKey>& keys, std::optional<std::vector<int>> ranks) {
    if (keys != sortKeys_ || columnCompare_ || !sourceModel())
        return;
    keyOrder_.PutKeyRanks(*RowsModel(), {}, keys, std::move(ranks));
}

void TGridProxyModel::PutColumnRanks(const TGridSortRules& rules, TGridColumnRanks ranks) {
    if (!(rules == sortRules_) || !sourceModel())
        return;
    const QAbstractItemModel* rows = RowsModel();
    const auto count = static_cast<std::size_t>(rows->rowCount());
    // Ranks are looked up by row number, so a vector that doesn't have one entry per row is left
    // out. An entry without ranks passes the test and is stored as such.
    for (auto& [column, ranked] : ranks)
        if (!ranked || ranked->size() == count)
            rowOrder_.Put(*rows, {}, column, rules, std::move(ranked));
}

bool TGridProxyModel::ColumnRanked(int column) const {
    return sourceModel() && rowOrder_.Ranked(*RowsModel(), {}, column, sortRules_);
}

// The model whose row numbers the ranks use: the flat source behind a group model if there is one,
// otherwise the source itself.
const QAbstractItemModel* TGridProxyModel::RowsModel() const {
    return groupSource_ && groupSource_->SourceModel() ? groupSource_->SourceModel() : sourceModel();
}

// Tries the rules from strongest to weakest: two group rows by the group comparison, then a
// whole-row compare function, then the sort keys, then the per-column function, then the column's
// own order. Groups that tie fall through to the later rules.
bool TGridProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QModelIndex parent = left.parent();
    if (groupCompare_ && GroupRowPair(left, right, parent)) {
        // With groups kept in model order and a descending sort, the proxy tests whether row 1
        // goes before row 4 by asking if 4 is less than 1. The comparison gives 1, the descending
        // branch answers true, and group 1 stays ahead of group 4.
        if (const int order = groupCompare_(left, right); order != 0)
            // A descending sort asks with the rows swapped.
            return sortOrder() == Qt::DescendingOrder ? order > 0 : order < 0;
    }
    if (compare_)
        return compare_(left, right, ColumnResult(left, right)) < 0;
    if (!sortKeys_.empty() && left.column() == sortKeys_.front().Column) {
        // These ranks hold the combined order of the keys in one number, so several keys cost one
        // comparison. A per-column function may overrule any key, so with one set the keys are
        // compared one after another.
        if (!columnCompare_) {
            const TRankedRows rows = RankedRowsOf(left, right, parent);
            if (const std::vector<int>* ranks = keyOrder_.KeyRanks(*rows.Model, rows.Parent, sortKeys_))
                if (rows.Left < ranks->size() && rows.Right < ranks->size())
                    return (*ranks)[rows.Left] < (*ranks)[rows.Right];
        }
        return CompareBySortKeys(left, right) < 0;
    }
    if (columnCompare_)
        return columnCompare_(left, right, left.column(), ColumnResult(left, right)) < 0;
    return ColumnLessThan(left, right, parent);
}

// Turns the less-than test into a three-way result by asking it both ways. Compare functions
// receive it as the built-in answer, which they can keep or replace.
int TGridProxyModel::ColumnResult(const QModelIndex& left, const QModelIndex& right) const {
    const QModelIndex parent = left.parent();
    return ColumnLessThan(left, right, parent) ? -1 : ColumnLessThan(right, left, parent) ? 1 : 0;
}

// Compares by the keys in turn until one differs; 0 means that the rows tie on all of them. The
// result is given as if the first key were ascending, because the direction of the sort itself is
// applied outside.
int TGridProxyModel::CompareBySortKeys(const QModelIndex& left, const QModelIndex& right) const {
    // The indicator's order is the first key's; the rest keep their own.
    const bool firstDescending = sortKeys_.front().Order == Qt::DescendingOrder;
    for (const TGridSortKey& key : sortKeys_) {
        int order = CompareByColumn(left, right, key.Column);
        if (columnCompare_)
            order =
                columnCompare_(left.siblingAtColumn(key.Column), right.siblingAtColumn(key.Column), key.Column, order);
        if (order == 0)
            continue;
        order = order < 0 ? -1 : 1;
        // The proxy reverses the whole answer for a descending indicator.
        const bool descending = key.Order == Qt::DescendingOrder;
        // Example with the first key descending and the second ascending: rows tie on the first
        // and hold 1 and 2 in the second, so order is -1. The directions differ, 1 is returned,
        // and the proxy's reversal for the descending sort makes it -1 again, which puts 1 before
        // 2.
        return descending != firstDescending ? -order : order;
    }
    return 0;
}

// Swaps the model in a fixed order: cut the old connections, stop a ranking under way, empty the
// caches, note a sort held by the old group model, connect the new model, and only then let the
// base class take it. Setting the same model again does nothing.
void TGridProxyModel::setSourceModel(QAbstractItemModel* model) {
    if (model == sourceModel())
        return;
    for (const QMetaObject::Connection& connection : sourceConnections_)
        disconnect(connection);
    sourceConnections_.clear();
    ranking_.Cancel();
    rowOrder_.Clear();
    keyOrder_.Clear();
    groupRows_.reset();
    // Counts changes to the source. A ranking that started under an earlier number can tell by it
    // that its result no longer fits the rows.
    ++sourceChanges_;
    expectedRanks_.reset();
    // The old model's order goes with it; the new one's rows are ordered
    // again once it is in.
    const std::optional<std::pair<int, Qt::SortOrder>> ordered =
        rowsOrdered_ ? std::optional(std::make_pair(orderColumn_, order_)) : std::nullopt;
    rowsOrdered_ = false;
    // Null for a model of another type, which switches off the group model's routes in this class.
    groupSource_ = qobject_cast<TGridGroupModel*>(model);
    // Connected before the proxy's own handlers, which sort again at once.
    if (model) {
        const auto clear = [this] {
            rowOrder_.Clear();
            keyOrder_.Clear();
            groupRows_.reset();
            ++sourceChanges_;
        };
        // The connections are kept so that just these can be cut later; disconnecting the model
        // from this object as a whole would also cut the base class's own. Layout changes and
        // resets clear the caches both before and after, because a comparison made in between
        // could fill them from rows about to move.
        sourceConnections_ = {
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [this, clear](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                        // A group model's group rows hold no cell a sort reads.
                        if (!groupSource_ || !groupSource_->IsGroupRow(topLeft))
                            clear();
                        SourceDataChanged(topLeft, bottomRight);
                    }),
            connect(model, &QAbstractItemModel::rowsInserted, this, clear),
            connect(model, &QAbstractItemModel::rowsRemoved, this, clear),
            connect(model, &QAbstractItemModel::rowsMoved, this, clear),
            connect(model, &QAbstractItemModel::columnsInserted, this, clear),
            connect(model, &QAbstractItemModel::columnsRemoved, this, clear),
            connect(model, &QAbstractItemModel::columnsMoved, this, clear),
            connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, clear),
            connect(model, &QAbstractItemModel::layoutChanged, this, clear),
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, clear),
            connect(model, &QAbstractItemModel::modelReset, this,
                    [this, clear] {
                        clear();
                        SourceReset();
                    }),
        };
    }
    QSortFilterProxyModel::setSourceModel(model);
    // Goes through this class's sort, so the new model gets whichever route suits it: ordering in
    // a group model, ranking first, or the proxy's plain sort.
    if (ordered)
        sort(ordered->first, ordered->second);
}

// Without a filter the source can answer directly. The base class would build its mapping for the
// parent, which filters and sorts the children just to say whether there are some. With a filter
// set, that mapping is needed because the children may be hidden.
bool TGridProxyModel::hasChildren(const QModelIndex& parent) const {
    const QAbstractItemModel* model = sourceModel();
    if (!model || !filterSets_.empty() || !dateFilters_.empty())
        return QSortFilterProxyModel::hasChildren(parent);
    const QModelIndex sourceParent = mapToSource(parent);
    // An index that doesn't map has to be stopped here: the source would take the invalid parent
    // for the root and answer for the top level.
    if (parent.isValid() && !sourceParent.isValid())
        return false;
    return model->hasChildren(sourceParent) && model->columnCount(sourceParent) > 0;
}

// Says whether a column should be ranked ahead of the sort. That pays for a large list without
// group rows whose ranks aren't held yet. Compare functions and the keys' column are excluded
// because plain column ranks don't express their order.
bool TGridProxyModel::RankAway(int column, Qt::SortOrder order) const {
    const QAbstractItemModel* model = sourceModel();
    if (column < 0 || !model || (column == sortColumn() && order == sortOrder()))
        return false;
    // The column's own order only (no compare function, not the sort keys').
    if (compare_ || columnCompare_ || (!sortKeys_.empty() && column == sortKeys_.front().Column))
        return false;
    return model->rowCount() >= kRowsRankedAway && !rowOrder_.Ranked(*model, QModelIndex(), column, sortRules_) &&
           !HasGroupRows(QModelIndex());
}

// Cancels a ranking still running, so the latest request wins, then tries the group model, the
// proxy's direct sort and finally ranking ahead. In the last case the rows keep their old order
// until the ranks arrive and the callback sorts.
void TGridProxyModel::sort(int column, Qt::SortOrder order) {
    ranking_.Cancel();
    // A header click asks twice (the indicator's change and the click).
    if (rowsOrdered_ && column == orderColumn_ && order == order_)
        return;
    if (OrderInGroupModel(column, order))
        return;
    LeaveGroupModelOrder();
    if (!RankAway(column, order)) {
        QSortFilterProxyModel::sort(column, order);
        return;
    }
    const TGridSortRules rules = sortRules_;
    const unsigned changes = sourceChanges_;
    // The cells are read here, while the capture is built, so the ranking function works on those
    // cells and a copy of the rules and isn't handed the model. If sourceChanges_ was 7 at the
    // start and an insertion makes it 8, the callback leaves the ranks out but still sorts.
    ranking_.Start([cells = ReadGridCells(*sourceModel(), QModelIndex(), column, rules.Role),
                    rules]() mutable { return RankGridCells(std::move(cells), rules); },
                   [this, column, order, rules, changes](std::optional<std::vector<int>> ranks) {
                       // Ranks of cells changed meanwhile are dropped; the sort ranks anew.
                       if (changes == sourceChanges_ && rules == sortRules_)
                           rowOrder_.Put(*sourceModel(), QModelIndex(), column, rules, std::move(ranks));
                       QSortFilterProxyModel::sort(column, order);
                   });
}

// Translates two rows into the model, parent and row numbers that the ranks are kept by. If rows 0
// and 1 of a group stand for flat rows 12 and 40, they compare by the ranks at 12 and 40. Rows
// without a flat row keep their own numbers under their own parent.
TGridProxyModel::TRankedRows TGridProxyModel::RankedRowsOf(const QModelIndex& left, const QModelIndex& right,
                                                           const QModelIndex& parent) const {
    // A group model's data rows show their flat source's cells: ranked there
    // once, every group's rows compare by those ranks.
    if (groupSource_ && parent.isValid())
        if (const QAbstractItemModel* flat = groupSource_->SourceModel()) {
            const int l = groupSource_->SourceRow(left);
            const int r = groupSource_->SourceRow(right);
            if (l >= 0 && r >= 0)
                return {flat, {}, static_cast<size_t>(l), static_cast<size_t>(r)};
        }
    return {left.model(), parent, static_cast<size_t>(left.row()), static_cast<size_t>(right.row())};
}

// Uses the column's ranks when both rows have one and otherwise compares the cells themselves. The
// bounds test matters because the rank vector may be shorter than the row numbers asked for.
bool TGridProxyModel::ColumnLessThan(const QModelIndex& left, const QModelIndex& right,
                                     const QModelIndex& parent) const {
    const TRankedRows rows = RankedRowsOf(left, right, parent);
    if (const std::vector<int>* ranks = rowOrder_.Ranks(*rows.Model, rows.Parent, left.column(), sortRules_))
        if (rows.Left < ranks->size() && rows.Right < ranks->size())
            return (*ranks)[rows.Left] < (*ranks)[rows.Right];
    return CellLessThan(left, right);
}

// Compares one key's column as if ascending; CompareBySortKeys applies the direction. Equal ranks
// give 0, which lets the next key decide. A key on a column the model lacks yields invalid
// indexes, which skip the ranks and compare as empty values.
int TGridProxyModel::CompareByColumn(const QModelIndex& left, const QModelIndex& right, int column) const {
    const QModelIndex l = left.siblingAtColumn(column);
    const QModelIndex r = right.siblingAtColumn(column);
    if (l.isValid() && r.isValid() && l.parent() == r.parent()) {
        const TRankedRows rows = RankedRowsOf(l, r);
        if (const std::vector<int>* ranks = keyOrder_.Ranks(*rows.Model, rows.Parent, column))
            if (rows.Left < ranks->size() && rows.Right < ranks->size())
                return (*ranks)[rows.Left] < (*ranks)[rows.Right]   ? -1
                       : (*ranks)[rows.Right] < (*ranks)[rows.Left] ? 1
                                                                    : 0;
    }
    return CompareGridValues(l.data(Qt::EditRole), r.data(Qt::EditRole));
}

// Under ANSI sorting two strings compare without case first, and the locale's order settles the
// ties, so "abc" and "ABC" still get a definite order. Pairs that aren't both strings follow the
// base class's rules.
bool TGridProxyModel::CellLessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (ansiSort_) {
        const QVariant a = left.data(sortRole());
        const QVariant b = right.data(sortRole());
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
            const QString x = a.toString();
            const QString y = b.toString();
            const int byLetters = x.compare(y, Qt::CaseInsensitive);
            return byLetters != 0 ? byLetters < 0 : QString::localeAwareCompare(x, y) < 0;
        }
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

// A row has to pass the filters of all filtered columns. The value filters run first and leave at
// the first miss.
bool TGridProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* model = sourceModel();
    if (!model)
        return true;
    for (const auto& [column, values] : filterSets_) {
        // A filter on a column the model doesn't have is passed over; an absent cell would
        // otherwise reject the row.
        if (column < 0 || column >= model->columnCount(sourceParent))
            continue;
        if (!values.contains(FilterText(model->index(sourceRow, column, sourceParent))))
            return false;
    }
    if (!dateFilters_.empty()) {
        const QDate today = Today();
        // The locale's first day of the week is handed to the date test together with the current
        // day. The dates come from the edit role, because the display text may be formatted.
        const Qt::DayOfWeek firstDay = QLocale().firstDayOfWeek();
        for (const auto& [column, filter] : dateFilters_) {
            if (column < 0 || column >= model->columnCount(sourceParent))
                continue;
            const QVariant value = model->index(sourceRow, column, sourceParent).data(Qt::EditRole);
            if (!MatchesRelativeDate(filter, value, today, firstDay))
                return false;
        }
    }
    return true;
}

// --- Footer ------------------------------------------------------------------

namespace {

// One framed, right-aligned cell per shown column with a summary, under its
// column, across a footer line (the grid's own or a group's).
void PaintSummaryCells(QPainter& painter, const TGridView& grid, const QRect& line,
                       const std::function<QString(int column)>& text) {
    const QHeaderView* header = grid.header();
    const QPalette& palette = grid.palette();
    const QFontMetrics metrics = grid.fontMetrics();
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(line.left(), line.top(), line.right(), line.top());
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column) || grid.FooterSummary(column) == TSummaryKind::None)
            continue;
        // The viewport position already includes horizontal scrolling, so the cells stay under
        // their columns. A column at 100 that is 80 wide gets a frame from 102 with width 76; the
        // text is inset by 4 on both sides, which leaves the 68 that the elision is given.
        const int x = header->sectionViewportPosition(column);
        const QRect cell(x + 2, line.top() + 3, header->sectionSize(column) - 4, line.height() - 6);
        painter.setPen(palette.color(QPalette::Mid));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(palette.color(QPalette::ButtonText));
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight,
                         metrics.elidedText(text(column), Qt::ElideRight, cell.width() - 8));
    }
}

} // namespace

// The grid's own footer line, a child widget that lies in the margin below the viewport. It stores
// no values: painting asks the grid for each column's text, so a change to the summaries needs
// just an update() here.
class TGridFooter : public QWidget {
public:
    explicit TGridFooter(TGridView* grid) : QWidget(grid), grid_(grid) {
        setObjectName(QStringLiteral("GridFooter"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }

    // Also gives the height of the group footer lines, which go through FooterLineHeight, so both
    // kinds of footer have the same height.
    int HeightHint() const { return fontMetrics().height() + 8; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintSummaryCells(painter, *grid_, rect(), [this](int column) { return grid_->FooterText(column); });
    }

private:
    TGridView* grid_;
};

// --- Preview and group footer lines ------------------------------------------

// Data rows with a preview line, and the last row of each group while group
// footers show, are a line taller.
class TExtraLinesDelegate : public TCellTextDelegate {
public:
    explicit TExtraLinesDelegate(TGridView* grid) : TCellTextDelegate(grid), grid_(grid) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A row can get both extra lines: with a cell height of 20, a preview of 18 and a footer
        // of 24 it becomes 62 high. drawRow takes the same two heights off again, so both places
        // must use the same tests and the same height functions.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (grid_->HasPreviewLine(index))
            size.setHeight(size.height() + grid_->PreviewLineHeight());
        if (grid_->GroupOfFooterLine(index).isValid())
            size.setHeight(size.height() + grid_->FooterLineHeight());
        return size;
    }

private:
    TGridView* grid_;
};

// --- View --------------------------------------------------------------------

TGridView::TGridView(QWidget* parent) : QTreeView(parent), proxy_(new TGridProxyModel(this)) {
    // The header is replaced before the later header() calls, so that their settings and
    // connections apply to this one.
    setHeader(new TGridBandHeader(this));
    footer_ = new TGridFooter(this);
    footer_->hide();
    // The tree sees the proxy throughout. Source models come in through SetSourceModel and are
    // swapped underneath it.
    QTreeView::setModel(proxy_);
    // Cells drawn and measured through the cell's door, whatever the model
    // holds.
    setItemDelegate(new TCellTextDelegate(this));
    // With equal heights the tree measures one row and applies the result to the rest.
    // UpdateRowHeights turns this off when some rows need extra lines.
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(true);
    header()->setSortIndicatorShown(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(true);
    // Enabling sorting sorts at once by the header's current indicator. This takes that back, so a
    // new grid starts in the source's order.
    sortByColumn(-1, Qt::AscendingOrder);
    ApplyEditTriggers();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(proxy_, signal, this, &TGridView::ModelChanged);
    // The moved signals take other arguments than the inserted and removed ones, so their pointers
    // have another type and can't share the list above.
    for (auto signal : {&QAbstractItemModel::rowsMoved, &QAbstractItemModel::columnsMoved})
        connect(proxy_, signal, this, &TGridView::ModelChanged);
    connect(proxy_, &QAbstractItemModel::modelReset, this, &TGridView::ModelChanged);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                // A sort keeps the rows the footer sums; only the group
                // rows' indexes the group footers are kept by may move.
                if (hint == QAbstractItemModel::VerticalSortHint)
                    std::erase_if(summaryValues_, [](const auto& entry) { return entry.first.first.isValid(); });
                else
                    summaryValues_.clear();
                footer_->update();
                viewport()->update();
            });
    connect(proxy_, &QAbstractItemModel::layoutChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                // The selection model keeps the focused and selected rows
                // through a sort; the focused one is shown where it went.
                // A sort of many rows lays them out in an event of its own
                // and paints them in the next: a click on a year's rows is
                // then three short blocks (sort, layout, paint), not one
                // long one.
                if (hint != QAbstractItemModel::VerticalSortHint || paintAfterLayout_)
                    return;
                if (proxy_->RowsBehind() < kRowsLaidOutApart) {
                    ShowFocusedRow();
                    return;
                }
                // This object does two jobs: it holds painting back until the rows are laid out,
                // and its presence makes further sorts skip this handler until the posted step has
                // run.
                paintAfterLayout_ = std::make_unique<TUpdatesOffScope>(this);
                QTimer::singleShot(0, this, [this] {
                    executeDelayedItemsLayout();
                    ShowFocusedRow();
                    paintAfterLayout_.reset();
                });
            });
    connect(proxy_, &QAbstractItemModel::dataChanged, this, &TGridView::RowsDataChanged);
    // A group model ordering its rows moves no row of the tree: the rows
    // laid out stay, each showing the row now in its place.
    connect(proxy_, &TGridProxyModel::RowsAboutToBeReordered, this, &TGridView::KeepRowsInFocus);
    connect(proxy_, &TGridProxyModel::RowsReordered, this, &TGridView::ShowRowsInFocusAgain);
    connect(header(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(header(), &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
}

TGridView::~TGridView() = default;

// The source is stored before the proxy takes it, since signals sent during the swap reach
// handlers that read it. The closing call also covers setting the same model again, where the
// proxy returns early and sends nothing.
void TGridView::SetSourceModel(QAbstractItemModel* model) {
    source_ = model;
    proxy_->setSourceModel(model);
    ModelChanged();
}

QAbstractItemModel* TGridView::SourceModel() const { return source_; }

// Notes the focused cell and the selected rows by flat row number, the one number that stays the
// same while a group model reorders. Selected group rows are kept as ranges because they don't
// move. With another kind of model the record stays empty.
void TGridView::KeepRowsInFocus() {
    rowsInFocus_ = {};
    const auto* groups = qobject_cast<const TGridGroupModel*>(source_.data());
    if (!groups || !selectionModel())
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        rowsInFocus_.Current = groups->SourceRow(proxy_->mapToSource(current));
        rowsInFocus_.CurrentColumn = current.column();
    }
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!range.parent().isValid()) {
            rowsInFocus_.Groups.append(range);
            continue;
        }
        std::vector<int> rows;
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(groups->SourceRow(proxy_->mapToSource(proxy_->index(row, 0, range.parent()))));
        rowsInFocus_.Selected.emplace_back(range, std::move(rows));
    }
}

// Second half of KeepRowsInFocus: finds the noted rows at their new places and moves focus and
// selection there. The record is taken out and emptied first, so it can't be applied twice.
void TGridView::ShowRowsInFocusAgain() {
    const TRowsInFocus kept = std::exchange(rowsInFocus_, {});
    viewport()->update();
    const auto* groups = qobject_cast<const TGridGroupModel*>(source_.data());
    if (!groups || !groups->SourceModel() || !selectionModel())
        return;
    const QAbstractItemModel* flat = groups->SourceModel();
    const auto shownRow = [&](int row) {
        // Maps a flat row through the group model and the proxy. A row the filter hides has no
        // proxy index, and the row number of an invalid index is -1, the same mark as for no row.
        return row < 0 ? -1 : proxy_->mapFromSource(groups->MapFromSource(flat->index(row, 0))).row();
    };
    // A group's rows move inside it: a range whose rows are still the rows
    // it covers (a whole group selected, or rows that kept their places)
    // stays, so that selecting every row and sorting sets no new selection.
    QItemSelection selection = kept.Groups;
    bool moved = false;
    for (const auto& [range, rows] : kept.Selected) {
        std::vector<int> now;
        for (const int row : rows)
            now.push_back(shownRow(row));
        std::sort(now.begin(), now.end());
        now.erase(std::remove(now.begin(), now.end(), -1), now.end());
        // The places are sorted and distinct, so matching ends and count prove that they fill the
        // range. Rows 2 to 4 now at 2, 3, 4 keep their range; at 2, 4, 7 they don't.
        const bool same = !now.empty() && now.front() == range.top() && now.back() == range.bottom() &&
                          static_cast<int>(now.size()) == range.height();
        if (same) {
            selection.append(range);
            continue;
        }
        moved = true;
        // The rows' new places, runs of them one range each.
        for (std::size_t first = 0; first < now.size();) {
            // Extends a run while the next place follows directly. Places 3, 4, 8 give one range
            // for 3 to 4 and one for 8, which keeps the selection to few ranges.
            std::size_t last = first;
            while (last + 1 < now.size() && now[last + 1] == now[last] + 1)
                ++last;
            selection.append(QItemSelectionRange(proxy_->index(now[first], range.left(), range.parent()),
                                                 proxy_->index(now[last], range.right(), range.parent())));
            first = last + 1;
        }
    }
    // The same rows: neither a scroll to the current one nor the end of a
    // search.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    // Tells currentChanged that the move below isn't the user's, so the search text is kept.
    searching_ = true;
    {
        // The tree repaints where the focused and selected rows were and
        // went: a row it places out of view it finds by the heights of the
        // rows between, and rows of their own heights (group footers) are
        // measured one by one for it, a year's 25,000 for a row sorted to
        // the other end. Taken for rows of one height meanwhile, it measures
        // none; the viewport is repainted whole anyway.
        const bool oneHeight = uniformRowHeights();
        setUniformRowHeights(true);
        const auto restore = qScopeGuard([this, oneHeight] { setUniformRowHeights(oneHeight); });
        // Focus moves first and without touching the selection, which is then set in one step
        // below. A negative row means that no data row had the focus.
        if (kept.Current >= 0) {
            const QModelIndex current =
                proxy_->mapFromSource(groups->MapFromSource(flat->index(kept.Current, kept.CurrentColumn)));
            if (current != currentIndex())
                selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        }
        if (moved)
            selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    searching_ = false;
    setAutoScroll(scrolls);
    ShowFocusedRow();
}

void TGridView::ShowFocusedRow() {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // A row in a closed group stays out of sight: the tree would open it.
    for (QModelIndex group = current.parent(); group.isValid(); group = group.parent())
        if (!isExpanded(group))
            return;
    // Up or down only: the columns stay where the user scrolled them.
    // Scrolling a row at a time, the tree measures only the rows of the
    // screen it then shows.
    const int across = horizontalScrollBar()->value();
    scrollTo(current);
    horizontalScrollBar()->setValue(across);
}

// An index of another model, such as one already from the source, is returned unchanged.
QModelIndex TGridView::MapToSource(const QModelIndex& index) const {
    return index.model() == proxy_ ? proxy_->mapToSource(index) : index;
}

QModelIndex TGridView::MapFromSource(const QModelIndex& index) const { return proxy_->mapFromSource(index); }

void TGridView::SetEmptyText(const QString& text) {
    emptyText_ = text;
    viewport()->update();
}

bool TGridView::AnsiSort() const { return proxy_->AnsiSort(); }

void TGridView::SetAnsiSort(bool on) { proxy_->SetAnsiSort(on); }

void TGridView::SetHorizontalGridLines(bool on) {
    gridLines_ = on;
    viewport()->update();
}

void TGridView::SetRowSeparatorWidth(int width) {
    rowSeparatorWidth_ = std::max(0, width);
    viewport()->update();
}

void TGridView::SetIncSearch(bool on) {
    incSearch_ = on;
    if (!on)
        ClearSearch();
}

void TGridView::SetAllowEditing(bool on) {
    allowEditing_ = on;
    ApplyEditTriggers();
}

void TGridView::ApplyEditTriggers() {
    setEditTriggers(allowEditing_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::SelectedClicked
                                  : QAbstractItemView::NoEditTriggers);
}

// Movable columns and the filter entries of the menus belong to customizing. The filters go when
// it is switched off, because the menus would then offer no entry to bring the hidden rows back.
void TGridView::SetCustomizing(bool on) {
    customizing_ = on;
    header()->setSectionsMovable(on);
    if (!on)
        proxy_->ClearFilters();
}

void TGridView::SetSearchText(const QString& text) {
    if (text == searchText_)
        return;
    searchText_ = text;
    viewport()->update();
    emit SearchTextChanged(searchText_);
}

void TGridView::ClearSearch() { SetSearchText(QString()); }

// Gives a cell's text as the delegate formats it. The cell text delegate is asked for its unfitted
// text, other styled delegates for their display text, and without either the plain value is used.
// A missing index or value gives an empty string.
QString TGridView::DisplayText(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    const QVariant value = index.data(Qt::DisplayRole);
    if (!value.isValid())
        return {};
    // Export, copy and search read the cell whole; only what is drawn is fitted.
    if (auto* delegate = qobject_cast<TCellTextDelegate*>(itemDelegateForIndex(index)))
        return delegate->WholeText(value, locale());
    if (auto* delegate = qobject_cast<QStyledItemDelegate*>(itemDelegateForIndex(index)))
        return delegate->displayText(value, locale());
    return value.toString();
}

// Builds one line per selected row with tabs between the cells, in the layout seen on screen:
// columns in visual order without the hidden ones. The selection model returns rows in selection
// order, so they are sorted by their top edges first.
QString TGridView::SelectedRecordsText() const {
    QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    std::sort(rows.begin(), rows.end(),
              [this](const QModelIndex& a, const QModelIndex& b) { return visualRect(a).top() < visualRect(b).top(); });
    QStringList lines;
    for (const QModelIndex& row : rows) {
        QStringList cells;
        for (int visual = 0; visual < header()->count(); ++visual) {
            const int column = header()->logicalIndex(visual);
            if (!header()->isSectionHidden(column))
                cells << DisplayText(row.siblingAtColumn(column));
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void TGridView::CopySelectedRecords() const { QApplication::clipboard()->setText(SelectedRecordsText()); }

QString TGridView::FocusedCellText() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return {};
    return DisplayText(current);
}

// Looks for a cell that starts with the text, beginning at the current row, so that typing another
// letter keeps the row if it still fits. The search walks down the rows the tree has open and
// wraps to the top. A match moves the focus but keeps its column, even if another column is
// searched.
bool TGridView::SearchFrom(const QString& text) {
    QModelIndex start = currentIndex();
    const int column = start.isValid() ? start.column() : 0;
    if (!start.isValid())
        start = proxy_->index(0, 0);
    if (!start.isValid())
        return false;
    const int searched = incSearchColumn_ >= 0 ? incSearchColumn_ : column;
    QModelIndex row = start.siblingAtColumn(column);
    for (;;) {
        if (DisplayText(row.siblingAtColumn(searched)).startsWith(text, Qt::CaseInsensitive)) {
            searching_ = true;
            setCurrentIndex(row);
            scrollTo(row);
            searching_ = false;
            return true;
        }
        QModelIndex next = indexBelow(row);
        if (!next.isValid())
            next = proxy_->index(0, column);
        else
            next = next.siblingAtColumn(column);
        // The walk ends when it comes back to its start. With five rows and the focus on row 3 it
        // tries 3, 4, 0, 1, 2 and then gives up.
        if (!next.isValid() || next == start.siblingAtColumn(column))
            return false;
        row = next;
    }
}

// Replaces the tree's own keyboard search. A letter is added only if some row fits the longer
// text: after "ab", an "x" that matches nothing leaves the search at "ab".
void TGridView::keyboardSearch(const QString& search) {
    if (!incSearch_ || search.isEmpty())
        return;
    const QString candidate = searchText_ + search;
    if (SearchFrom(candidate))
        SetSearchText(candidate);
}

void TGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // A move of the focus that the search didn't make ends the search; otherwise the next letter
    // would extend a text that no longer belongs to the row.
    if (!searching_ && !searchText_.isEmpty())
        ClearSearch();
}

// An active search takes Escape and Backspace first. Without one they go on to the tree, as do the
// editing keys when editing is off or a cell editor is open.
void TGridView::keyPressEvent(QKeyEvent* event) {
    if (!searchText_.isEmpty()) {
        if (event->key() == Qt::Key_Escape) {
            ClearSearch();
            return;
        }
        if (event->key() == Qt::Key_Backspace) {
            // Removing the last letter ends the search without looking for a row. Otherwise the
            // shorter text must be found again before it is taken over.
            const QString shorter = searchText_.left(searchText_.size() - 1);
            if (shorter.isEmpty() || SearchFrom(shorter))
                SetSearchText(shorter);
            return;
        }
    }
    if (allowEditing_ && state() != QAbstractItemView::EditingState) {
        // Insertion and removal work on the source, so the row numbers must be the source's: a
        // sorted or filtered row stands elsewhere in the proxy. Insert puts the new row before the
        // current one, or at the end of the top level when there is no current row.
        const QModelIndex current = MapToSource(currentIndex());
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && source_) {
            const int row = current.isValid() ? current.row() : source_->rowCount();
            source_->insertRow(row, current.parent());
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && current.isValid()) {
            source_->removeRow(current.row(), current.parent());
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void TGridView::SetFooterVisible(bool visible) {
    footerVisible_ = visible;
    footer_->setVisible(visible);
    // Reserves or releases the margin below the viewport and places the footer in it.
    updateGeometries();
}

void TGridView::SetFooterSummary(int column, TSummaryKind kind) {
    if (kind == TSummaryKind::None)
        summaries_.erase(column);
    else
        summaries_[column] = kind;
    // A cached value was made for the column's former kind of summary, so the values are worked
    // out again when next asked for.
    summaryValues_.clear();
    footer_->update();
}

TSummaryKind TGridView::FooterSummary(int column) const {
    const auto found = summaries_.find(column);
    return found == summaries_.end() ? TSummaryKind::None : found->second;
}

namespace {

// Visits the data rows (rows without children) below parent.
template <class F> void ForEachDataRow(const QAbstractItemModel* model, const QModelIndex& parent, F&& visit) {
    // Groups are recognised by having children, at any depth. The visitor gets the row and its
    // parent instead of an index, so it can read whichever columns it needs.
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (model->hasChildren(index))
            ForEachDataRow(model, index, visit);
        else
            visit(row, parent);
    }
}

// The first data row's non-null value of the column, searched from parent.
QVariant FirstColumnValue(const QAbstractItemModel* model, const QModelIndex& parent, int column) {
    // Searches depth first and stops at the first filled cell, so a column with early values costs
    // little while an empty one is read to the end.
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QVariant value = model->hasChildren(index) ? FirstColumnValue(model, index, column)
                                                         : model->index(row, column, parent).data(Qt::EditRole);
        if (value.isValid() && !value.isNull())
            return value;
    }
    return {};
}

// A date column offers the relative date filters.
bool ColumnHoldsDates(const QAbstractItemModel* model, int column) {
    // The first filled cell decides for the whole column. Bad column numbers and a missing model
    // are refused before a cell is read.
    return model && column >= 0 && column < model->columnCount() &&
           IsDateValue(FirstColumnValue(model, QModelIndex(), column));
}

} // namespace

// An invalid index stands for the whole grid, here and as the key in the summary cache.
double TGridView::FooterValue(int column) const { return SummaryValue(QModelIndex(), column); }

// Reads the value from a cache kept by group and column. A miss computes every summarised column
// for that group in one walk, so the other columns of the same footer are found ready. If there is
// still no value, as without a source, the result is 0.
double TGridView::SummaryValue(const QModelIndex& below, int column) const {
    if (FooterSummary(column) == TSummaryKind::None)
        return 0;
    auto found = summaryValues_.find(std::make_pair(below, column));
    if (found == summaryValues_.end()) {
        ComputeSummaryValues(below);
        found = summaryValues_.find(std::make_pair(below, column));
    }
    return found == summaryValues_.end() ? 0 : found->second;
}

void TGridView::ComputeSummaryValues(const QModelIndex& below) const {
    // Every column's summary in one walk over the rows, walked in the source
    // model: the proxy would sort every group it walks into, at once. The
    // rows summed are the ones the filter shows.
    const QAbstractItemModel* source = proxy_->sourceModel();
    if (!source)
        return;
    const QModelIndex sourceBelow = proxy_->mapToSource(below);
    // A group that doesn't map to the source must stop here. Its invalid index would otherwise
    // mean the root, and the whole grid's sums would be stored under that group.
    if (below.isValid() && !sourceBelow.isValid())
        return;
    TGridSummaryWalk walk(summaries_);
    const auto add = [&](int row, const QModelIndex& parent) {
        if (proxy_->RowShown(row, parent))
            walk.Add(*source, row, parent);
    };
    const auto* groups = qobject_cast<const TGridGroupModel*>(source);
    if (groups && groups->GroupColumn() >= 0 && groups->SourceModel()) {
        // Each group's rows in their source order, whatever order they
        // show in: the sums are the same to the last digit after a sort,
        // and the ones a list's worker makes (SummarizeGroupedRows).
        const QAbstractItemModel* flat = groups->SourceModel();
        const auto addGroup = [&](const TGridGrouping::TGroup& group) {
            for (const int row : group.Rows) {
                // The group lists flat row numbers, while the filter test and the walk need the
                // row as the group model holds it, so each one is mapped to its place and parent
                // first.
                const QModelIndex at = groups->MapFromSource(flat->index(row, 0));
                add(at.row(), at.parent());
            }
        };
        // Without a group the grid's own footer is meant, so the groups are walked in turn. A
        // group row's number in the group model is also its place in the list of groups; an index
        // that is neither adds nothing.
        if (!sourceBelow.isValid())
            for (const TGridGrouping::TGroup& group : groups->Groups())
                addGroup(group);
        else if (groups->IsGroupRow(sourceBelow))
            addGroup(groups->Groups()[static_cast<std::size_t>(sourceBelow.row())]);
    } else {
        ForEachDataRow(source, sourceBelow, add);
    }
    for (const auto& [column, value] : walk.Values())
        summaryValues_[std::make_pair(below, column)] = value;
}

// Accepts footer values computed elsewhere and saves the walk over the rows. They go under the
// invalid index, the key of the grid's own footer, and values for columns without a summary are
// ignored.
void TGridView::PutFooterValues(const std::map<int, double>& values) {
    // Made over every row: right only while the filter shows every row.
    if (proxy_->Filtering())
        return;
    for (const auto& [column, value] : values)
        if (summaries_.count(column))
            summaryValues_[std::make_pair(QModelIndex(), column)] = value;
    footer_->update();
}

QString TGridView::FooterText(int column) const { return SummaryText(QModelIndex(), column); }

QString TGridView::GroupFooterText(const QModelIndex& group, int column) const {
    return group.isValid() ? SummaryText(group, column) : QString();
}

QString TGridView::SummaryText(const QModelIndex& below, int column) const {
    const TSummaryKind kind = FooterSummary(column);
    if (kind == TSummaryKind::None)
        return {};
    const double value = SummaryValue(below, column);
    // Whole values are shown without decimals and others with two: 12 gives "12" and 12.5 gives
    // "12.50". The limit lies just below 2 to the power of 53, up to which a double holds whole
    // numbers exactly, and keeps the cast within range. Larger values and infinity take the
    // decimal form.
    const QString text = value == std::floor(value) && std::fabs(value) < 9.0e15
                             ? QString::number(static_cast<long long>(value))
                             : QString::number(value, 'f', 2);
    return footerText_ ? footerText_(column, kind, value, text) : text;
}

void TGridView::SetFooterTextFunction(TFooterTextFunction function) {
    footerText_ = std::move(function);
    footer_->update();
}

void TGridView::SetWatermark(const QPixmap& picture) {
    watermark_ = picture;
    viewport()->update();
}

void TGridView::SetPopupMenu(TGridPopupMenu* menu) { popupMenu_ = menu; }

// Goes down through the first row of each level until it reaches one without children, opening
// closed groups on the way, then focuses and selects that row. It leaves focus and selection alone
// if there is no row.
void TGridView::FocusFirstDataRow() {
    QModelIndex index = proxy_->index(0, 0);
    if (!index.isValid())
        return;
    while (proxy_->hasChildren(index)) {
        // An open group is left as it is: expanding lays out the whole grid again.
        if (!isExpanded(index))
            expandRecursively(index);
        index = proxy_->index(0, 0, index);
        if (!index.isValid())
            return;
    }
    clearSelection();
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TGridView::FitColumnsToRowsInView() {
    QHeaderView* columns = header();
    const int precision = columns->resizeContentsPrecision();
    // 0: the tree measures the rows in its viewport only.
    columns->setResizeContentsPrecision(0);
    for (int column = 0; column < columns->count(); ++column)
        if (!columns->isSectionHidden(column))
            resizeColumnToContents(column);
    columns->setResizeContentsPrecision(precision);
}

// Starts a stretch in which many groups can be opened without a layout for each; ReleaseRowLayout
// ends it. The reset also forgets which rows were open, so expanding has to come after this call.
void TGridView::HoldRowLayout() {
    // Nothing laid out is kept: an expand finds no row to place, and no
    // row of the tree's refers to rows the model has changed meanwhile.
    reset();
    rowLayoutHeld_ = true;
}

void TGridView::ReleaseRowLayout() {
    if (!rowLayoutHeld_)
        return;
    rowLayoutHeld_ = false;
    scheduleDelayedItemsLayout();
}

void TGridView::doItemsLayout() {
    // Held: the tree keeps no rows laid out, so an expand only stores the
    // row (it finds none to place); the release lays out all of them.
    if (rowLayoutHeld_)
        return;
    QTreeView::doItemsLayout();
}

void TGridView::SetSortKeys(std::vector<TGridSortKey> keys) {
    sortKeys_ = std::move(keys);
    // The keys must be in the proxy before the sort below asks for an order by them. Sorting by
    // the first key's column then also sets the header's indicator.
    InstallCompareFunction();
    if (sortKeys_.empty())
        sortByColumn(-1, Qt::AscendingOrder);
    else
        sortByColumn(sortKeys_.front().Column, sortKeys_.front().Order);
}

void TGridView::SetColumnCompareFunction(TColumnCompareFunction compare) {
    columnCompare_ = std::move(compare);
    InstallCompareFunction();
}

void TGridView::InstallCompareFunction() { proxy_->SetSortKeys(sortKeys_, columnCompare_); }

// Returns -1, 0 or 1. If either value is a string both compare as text, first without case and
// then by locale to settle ties; otherwise their own types decide, and values that can't be
// ordered count as equal. The numbers 9 and 10 give -1, while 9 and the string "10" compare as
// text and give 1.
int CompareGridValues(const QVariant& left, const QVariant& right) {
    int order = 0;
    if (left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString) {
        order = left.toString().compare(right.toString(), Qt::CaseInsensitive);
        if (order == 0)
            order = QString::localeAwareCompare(left.toString(), right.toString());
    } else {
        const QPartialOrdering c = QVariant::compare(left, right);
        order = c == QPartialOrdering::Less ? -1 : c == QPartialOrdering::Greater ? 1 : 0;
    }
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Lists the values the filter menu offers. They come from the source and not the proxy, so values
// hidden by a filter in force can still be picked.
QStringList TGridView::ColumnFilterValues(int column) const {
    QStringList values;
    const QAbstractItemModel* model = source_;
    if (!model || column < 0 || column >= model->columnCount())
        return values;
    // The texts the column filter matches, ordered by their values.
    std::vector<std::pair<QVariant, QString>> cells;
    ForEachDataRow(model, QModelIndex(), [&](int row, const QModelIndex& parent) {
        const QModelIndex cell = model->index(row, column, parent);
        cells.emplace_back(cell.data(Qt::EditRole), FilterText(cell));
    });
    // Sorted by the typed values before they become plain texts: cells 10, 9, 10 give "9", "10".
    // Removing duplicates afterwards keeps the first of each text and with it the order.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return CompareGridValues(a.first, b.first) < 0; });
    for (const auto& [value, text] : cells)
        values << text;
    values.removeDuplicates();
    if (filterValues_)
        filterValues_(column, values);
    return values;
}

void TGridView::SetFilterValuesFunction(TFilterValuesFunction function) { filterValues_ = std::move(function); }

// With spanning captions, group texts are blanked while the tree measures. A long caption runs
// across the columns and would otherwise widen the one it starts in.
int TGridView::sizeHintForColumn(int column) const {
    if (!groupCaptionsSpan_)
        return QTreeView::sizeHintForColumn(column);
    proxy_->SetGroupRowTextsBlank(true);
    const int width = QTreeView::sizeHintForColumn(column);
    proxy_->SetGroupRowTextsBlank(false);
    return width;
}

void TGridView::SetGroupCaptionsSpan(bool on) {
    groupCaptionsSpan_ = on;
    viewport()->update();
}

void TGridView::SetRowEndLines(bool on) {
    rowEndLines_ = on;
    viewport()->update();
}

// The former preview column is shown again and the new one hidden, since its text now appears on
// the line below the cells. A negative column turns the preview off.
void TGridView::SetPreviewColumn(int column) {
    if (previewColumn_ >= 0)
        setColumnHidden(previewColumn_, false);
    previewColumn_ = column;
    if (column >= 0)
        setColumnHidden(column, true);
    UpdateRowHeights();
}

void TGridView::SetGroupFooterVisible(bool visible) {
    groupFooterVisible_ = visible;
    UpdateRowHeights();
}

// Rows have one height as long as neither a preview nor group footers are on. The taller-row
// delegate is made at the first need and then stays, because it adds nothing to rows without extra
// lines.
void TGridView::UpdateRowHeights() {
    const bool uniform = previewColumn_ < 0 && !groupFooterVisible_;
    setUniformRowHeights(uniform);
    if (!uniform && !extraLinesDelegate_)
        setItemDelegate(extraLinesDelegate_ = new TExtraLinesDelegate(this));
    doItemsLayout();
}

QModelIndex TGridView::GroupOfFooterLine(const QModelIndex& index) const {
    if (!groupFooterVisible_ || !index.isValid())
        return {};
    const QModelIndex row = index.siblingAtColumn(0);
    const QModelIndex group = row.parent();
    // The footer line belongs to the last row of a group that has no children itself. The count
    // comes from the proxy, so it covers the shown rows: if a filter leaves three rows in a group,
    // row 2 carries the line.
    if (!group.isValid() || proxy_->hasChildren(row) || row.row() != proxy_->rowCount(group) - 1)
        return {};
    return group;
}

int TGridView::FooterLineHeight() const { return footer_->HeightHint(); }

bool TGridView::HasPreviewLine(const QModelIndex& index) const {
    return previewColumn_ >= 0 && index.isValid() && !proxy_->hasChildren(index.siblingAtColumn(0));
}

void TGridView::SetPreviewPainter(TPreviewPainter painter) {
    previewPainter_ = std::move(painter);
    viewport()->update();
}

int TGridView::PreviewLineHeight() const { return fontMetrics().height() + 2; }

QString TGridView::PreviewText(const QModelIndex& index) const {
    if (!HasPreviewLine(index))
        return {};
    return index.siblingAtColumn(previewColumn_).data(Qt::DisplayRole).toString();
}

void TGridView::ModelChanged() {
    summaryValues_.clear();
    footer_->update();
    viewport()->update();
}

void TGridView::RowsDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    // The summaries read the edit role of data rows: a change of another
    // role (a font), or of group rows only (their captions), keeps them.
    bool summed = roles.isEmpty() || roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole);
    if (summed && topLeft.isValid() && source_) {
        // Asked of the source: the proxy would sort and filter the rows of
        // each group it is asked about.
        summed = false;
        for (int row = topLeft.row(); row <= bottomRight.row() && !summed; ++row)
            summed = !source_->hasChildren(proxy_->mapToSource(proxy_->index(row, 0, topLeft.parent())));
    }
    if (summed)
        summaryValues_.clear();
    footer_->update();
    viewport()->update();
}

void TGridView::paintEvent(QPaintEvent* event) {
    // The picture goes under the rows, so it is painted before them, 4 pixels from the lower right
    // corner. The painter ends with this block because the tree then opens its own on the
    // viewport, and a widget can have just one active at a time.
    if (!watermark_.isNull()) {
        QPainter painter(viewport());
        const QSize size = watermark_.deviceIndependentSize().toSize();
        painter.drawPixmap(viewport()->width() - 4 - size.width(), viewport()->height() - 4 - size.height(),
                           watermark_);
    }
    QTreeView::paintEvent(event);
    if (proxy_->rowCount() == 0 && !emptyText_.isEmpty()) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        const QRect area = viewport()->rect().adjusted(8, 8, -8, -8);
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, emptyText_);
    }
}

void TGridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cells on top, then the preview line across the row, then the
    // group's footer line under its last row.
    const int preview = HasPreviewLine(index) ? PreviewLineHeight() : 0;
    const QModelIndex footerGroup = GroupOfFooterLine(index);
    const int footer = footerGroup.isValid() ? FooterLineHeight() : 0;
    QStyleOptionViewItem cells = option;
    // The tree gets a row without its extra lines, so the cells aren't centred over the full
    // height. A row 62 high with a preview of 18 and a footer of 24 leaves 20 for the cells.
    cells.rect.setHeight(option.rect.height() - preview - footer);
    const bool groupRow = proxy_->hasChildren(index.siblingAtColumn(0));
    if (groupRow && groupCaptionsSpan_) {
        // The tree paints the row's background, selection and focus, the
        // caption goes on top across the row.
        proxy_->SetGroupRowTextsBlank(true);
        QTreeView::drawRow(painter, cells, index);
        proxy_->SetGroupRowTextsBlank(false);
        PaintGroupCaption(painter, cells, index);
    } else {
        QTreeView::drawRow(painter, cells, index);
    }
    if (preview > 0)
        PaintPreviewLine(painter, QRect(option.rect.left(), cells.rect.bottom() + 1, option.rect.width(), preview),
                         index);
    // The row without its footer line. The separators below are drawn at this edge, so they fall
    // between the group's last row and the footer.
    const QRect rect(option.rect.left(), option.rect.top(), option.rect.width(), option.rect.height() - footer);
    if (rowEndLines_ && !groupRow)
        PaintRowEnds(painter, option, index);
    painter->save();
    if (groupRow) {
        painter->setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    } else if (gridLines_) {
        painter->setPen(palette().color(QPalette::Midlight));
        painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    // The separator covers the lowest pixels of the row: with the bottom at 39 and a width of 3 it
    // fills 37 to 39. It is painted after the grid line and covers it.
    if (rowSeparatorWidth_ > 0)
        painter->fillRect(QRect(rect.left(), rect.bottom() - rowSeparatorWidth_ + 1, rect.width(), rowSeparatorWidth_),
                          palette().color(QPalette::Button));
    if (footer > 0) {
        // The footer line runs to the viewport's right edge, even where the columns end earlier.
        const QRect line(option.rect.left(), rect.bottom() + 1, viewport()->width() - option.rect.left(), footer);
        painter->fillRect(line, palette().color(QPalette::Button));
        PaintSummaryCells(*painter, *this, line,
                          [this, &footerGroup](int column) { return GroupFooterText(footerGroup, column); });
    }
    painter->restore();
}

void TGridView::PaintGroupCaption(QPainter* painter, const QStyleOptionViewItem& cells,
                                  const QModelIndex& index) const {
    // The caption is taken from the first column in visual order and spans to the right edge of
    // the last, so it follows moved and hidden columns. With no visible column there is nowhere to
    // draw.
    const int first = FirstVisibleColumn(*header());
    const int last = LastVisibleColumn(*header());
    if (first < 0 || last < 0)
        return;
    const QModelIndex caption = index.siblingAtColumn(first);
    QStyleOptionViewItem option = cells;
    const int left = columnViewportPosition(first);
    // The width is the last column's right edge less the first one's left: a first column at 20
    // and a last at 300 that is 80 wide give 360.
    option.rect =
        QRect(left, cells.rect.top(), columnViewportPosition(last) + columnWidth(last) - left, cells.rect.height());
    option.state &= ~QStyle::State_HasFocus;
    if (selectionModel() && selectionModel()->isSelected(caption))
        option.state |= QStyle::State_Selected;
    // The tree painted the row's background (alternate colour included).
    option.features &= ~QStyleOptionViewItem::Alternate;
    if (QAbstractItemDelegate* delegate = itemDelegateForIndex(caption))
        delegate->paint(painter, option, caption);
}

void TGridView::PaintPreviewLine(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter->save();
    // The tree highlighted just the cells' part of the row, so the selection colour is continued
    // here, in its inactive shade while the grid lacks the focus.
    if (selected)
        painter->fillRect(rect,
                          palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
    painter->setPen(selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::gray));
    // Indented like the row's first cell, plus the preview indent of 2.
    int depth = rootIsDecorated() ? 1 : 0;
    // Counts the levels above the row. For a row inside one group, with an indentation of 20 and
    // an undecorated root, the depth is 1 and the text starts at 22.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ++depth;
    const int indent = depth * indentation();
    const QRect textRect = rect.adjusted(indent + 2, 0, -2, 0);
    if (previewPainter_)
        previewPainter_(*painter, textRect, index, selected);
    else
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          fontMetrics().elidedText(CellText(PreviewText(index)), Qt::ElideRight, textRect.width()));
    painter->restore();
}

void TGridView::PaintRowEnds(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int last = LastVisibleColumn(*header());
    if (last < 0)
        return;
    // The option still has the row's full height. The extra lines are taken off as in drawRow, so
    // the end line is drawn beside the cells and then separately beside the preview, and leaves
    // out the group footer.
    const int preview = HasPreviewLine(index) ? PreviewLineHeight() : 0;
    const int footer = GroupOfFooterLine(index).isValid() ? FooterLineHeight() : 0;
    QStyleOptionViewItem cell = option;
    cell.rect = QRect(columnViewportPosition(last), option.rect.top(), columnWidth(last),
                      option.rect.height() - preview - footer);
    PaintRowEnd(this, painter, cell, index.siblingAtColumn(last));
    if (preview > 0) {
        QStyleOptionViewItem line = option;
        line.rect = QRect(option.rect.left(), cell.rect.bottom() + 1, option.rect.width(), preview);
        PaintRowEnd(this, painter, line, index.siblingAtColumn(last));
    }
}

void TGridView::updateGeometries() {
    QTreeView::updateGeometries();
    QMargins margins = viewportMargins();
    const int bottom = footerVisible_ ? footer_->HeightHint() : 0;
    // The margin is set only when it differs: changing it resizes the viewport, which can lead
    // back into this method, and the test ends that round.
    if (margins.bottom() != bottom) {
        margins.setBottom(bottom);
        setViewportMargins(margins);
    }
    PlaceFooter();
}

void TGridView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    PlaceFooter();
}

void TGridView::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    // Vertical scrolling leaves the footer as it is. Sideways its cells have to follow their
    // columns.
    if (dx != 0)
        footer_->update();
}

void TGridView::PlaceFooter() {
    if (!footerVisible_)
        return;
    const QRect area = viewport()->geometry();
    // A rectangle's bottom is its last pixel row, so the footer starts one below: a viewport at 20
    // that is 200 high ends at 219 and the footer begins at 220.
    footer_->setGeometry(area.left(), area.bottom() + 1, area.width(), footer_->HeightHint());
    footer_->raise();
}

// --- Pop-up menu -------------------------------------------------------------

TGridPopupMenu::TGridPopupMenu(TGridView* grid) : QObject(nullptr), grid_(grid) {
    setObjectName(QStringLiteral("GridPopupMenu"));
    // This policy makes the widgets send a signal instead of showing a menu of their own. The
    // menus are built at each request, so their entries match the sort, filter and text of that
    // moment, and one that stays empty isn't shown.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, Guarded([this](const QPoint& pos) {
                if (!grid_)
                    return;
                QMenu menu(grid_);
                FillRowMenu(menu, grid_->indexAt(pos));
                if (!menu.isEmpty())
                    menu.exec(grid_->viewport()->mapToGlobal(pos));
            }));
    connect(grid->header(), &QWidget::customContextMenuRequested, this, Guarded([this](const QPoint& pos) {
                if (!grid_)
                    return;
                QMenu menu(grid_);
                FillHeaderMenu(menu, grid_->header()->logicalIndexAt(pos));
                if (!menu.isEmpty())
                    menu.exec(grid_->header()->mapToGlobal(pos));
            }));
}

// Adds the sorting and fitting entries, then the filter entries while customizing. A negative
// column, from a click beside the sections, adds nothing. The actions use the grid as their
// context, so they can't run once it is gone.
void TGridPopupMenu::FillHeaderMenu(QMenu& menu, int column) {
    TGridView* grid = grid_;
    if (!grid || column < 0)
        return;
    menu.addAction(QStringLiteral("Sort Ascending"), grid,
                   [grid, column] { grid->sortByColumn(column, Qt::AscendingOrder); });
    menu.addAction(QStringLiteral("Sort Descending"), grid,
                   [grid, column] { grid->sortByColumn(column, Qt::DescendingOrder); });
    QAction* clear = menu.addAction(QStringLiteral("Clear Sorting"), grid, [grid] {
        // Resetting the indicator clears the header's arrow; the sort by column -1 then returns
        // the rows to source order, including rows ordered inside a group model.
        grid->header()->setSortIndicator(-1, Qt::AscendingOrder);
        grid->Proxy()->sort(-1);
    });
    clear->setEnabled(grid->header()->sortIndicatorSection() >= 0);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Best Fit"), grid, [grid, column] { grid->resizeColumnToContents(column); });
    menu.addAction(QStringLiteral("Best Fit (all columns)"), grid, [grid] {
        for (int i = 0; i < grid->header()->count(); ++i)
            grid->resizeColumnToContents(i);
    });
    if (!grid->Customizing())
        return;
    const QStringList values = grid->ColumnFilterValues(column);
    TGridProxyModel* proxy = grid->Proxy();
    const auto filter = proxy->ColumnFilters().find(column);
    // Covers value and date filters alike. The entry for clearing is offered even when the column
    // lists no values.
    const bool filtered = proxy->IsColumnFiltered(column);
    const bool dates = ColumnHoldsDates(grid->SourceModel(), column);
    if (!values.isEmpty() || filtered)
        menu.addSeparator();
    if (!values.isEmpty()) {
        QMenu* valuesMenu = menu.addMenu(QStringLiteral("Filter"));
        valuesMenu->setObjectName(QStringLiteral("FilterValuesMenu"));
        if (dates) {
            const std::optional<TRelativeDateFilter> current = proxy->RelativeDateFilter(column);
            for (const TRelativeDateFilter range : kRelativeDateFilters) {
                QAction* action = valuesMenu->addAction(RelativeDateFilterCaption(range), grid, [proxy, column, range] {
                    proxy->SetRelativeDateFilter(column, range);
                });
                action->setCheckable(true);
                action->setChecked(current == range);
            }
            valuesMenu->addSeparator();
        }
        // Blank texts get a readable caption, but the action filters by the real text. The lambda
        // holds its own copy because the list is gone once this method returns.
        for (const QString& value : values) {
            QAction* action =
                valuesMenu->addAction(value.trimmed().isEmpty() ? QStringLiteral("(Blanks)") : value, grid,
                                      [grid, column, value] { grid->Proxy()->SetColumnFilter(column, {value}); });
            action->setCheckable(true);
            action->setChecked(filter != proxy->ColumnFilters().end() && filter->second.contains(value));
        }
    }
    if (filtered)
        menu.addAction(QStringLiteral("Clear Filter"), grid,
                       [grid, column] { grid->Proxy()->ClearColumnFilter(column); });
}

void TGridPopupMenu::FillRowMenu(QMenu& menu, const QModelIndex& index) {
    TGridView* grid = grid_;
    if (!grid || !index.isValid())
        return;
    // The text is taken when the menu opens, so Copy puts that text on the clipboard even if the
    // cell changes while the menu is up.
    const QString text = grid->DisplayText(index);
    QAction* copy = menu.addAction(QStringLiteral("Copy"), grid, [text] { QApplication::clipboard()->setText(text); });
    copy->setEnabled(!text.trimmed().isEmpty());
    if (grid->Customizing()) {
        const int column = index.column();
        const QString value = FilterText(index);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Filter by This Value"), grid,
                       [grid, column, value] { grid->Proxy()->SetColumnFilter(column, {value}); });
        QAction* clear = menu.addAction(QStringLiteral("Clear Filter"), grid,
                                        [grid, column] { grid->Proxy()->ClearColumnFilter(column); });
        clear->setEnabled(grid->Proxy()->ColumnFilters().count(column) > 0);
    }
}

// Returns the columns in logical order, whatever order the header shows them in. The two functions
// below go by visual order instead.
std::vector<int> ShownColumns(const QHeaderView& header) {
    std::vector<int> columns;
    for (int column = 0; column < header.count(); ++column)
        if (!header.isSectionHidden(column))
            columns.push_back(column);
    return columns;
}

// Walks by visual position and returns the logical number: if column 4 was moved to the front and
// is shown, the result is 4. With every column hidden, or none at all, it is -1.
int FirstVisibleColumn(const QHeaderView& header) {
    for (int visual = 0; visual < header.count(); ++visual)
        if (!header.isSectionHidden(header.logicalIndex(visual)))
            return header.logicalIndex(visual);
    return -1;
}

int LastVisibleColumn(const QHeaderView& header) {
    for (int visual = header.count() - 1; visual >= 0; --visual)
        if (!header.isSectionHidden(header.logicalIndex(visual)))
            return header.logicalIndex(visual);
    return -1;
}

void PaintRowEnd(const QTreeView* grid, QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) {
    // Draws nothing unless the index lies in the last visible column, so a caller may pass
    // whichever cell it is painting. The line takes the cell's rightmost pixel column.
    const int last = LastVisibleColumn(*grid->header());
    if (last >= 0 && last == index.column()) {
        painter->save();
        painter->setPen(option.palette.color(QPalette::Dark));
        painter->drawLine(option.rect.right(), option.rect.top(), option.rect.right(), option.rect.bottom());
        painter->restore();
    }
}

} // namespace torvane
