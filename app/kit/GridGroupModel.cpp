/*
 * Groups the rows of a flat source model under one row per distinct value of a column, or passes
 * them through flat when no column is set. Rebuild is the centre: structural source signals, a new
 * group column and changed values in that column all lead to it, and it refills the group list,
 * the row arrays and the column flags inside a model reset. Mapping to the source goes through
 * groupedRows_, mapping back through placeOfRow_; the two are inverses and must change together.
 * Reordering rows inside groups touches only these two, while groups_ keeps the source order to
 * return to.
 */
#include "GridGroupModel.h"

#include <QHash>
#include <algorithm>

#include "app/kit/DisposeAway.h"

namespace torvane {

// Internal ids: 0 for a group row (or any row of an ungrouped model), group
// number + 1 for a data row under a group.

TGridGroupModel::TGridGroupModel(QObject* parent) : QAbstractItemModel(parent) {}

// The old source is disconnected first, or its signals would go on rebuilding this model from the
// new one. Changes of structure or order all end in a full rebuild, because the arrays hold plain
// source row numbers that any such change makes stale.
void TGridGroupModel::SetSourceModel(QAbstractItemModel* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &QAbstractItemModel::modelReset, this, &TGridGroupModel::Rebuild);
        connect(source_, &QAbstractItemModel::rowsInserted, this, &TGridGroupModel::Rebuild);
        connect(source_, &QAbstractItemModel::rowsRemoved, this, &TGridGroupModel::Rebuild);
        connect(source_, &QAbstractItemModel::rowsMoved, this, &TGridGroupModel::Rebuild);
        connect(source_, &QAbstractItemModel::columnsInserted, this, &TGridGroupModel::Rebuild);
        connect(source_, &QAbstractItemModel::columnsRemoved, this, &TGridGroupModel::Rebuild);
        connect(source_, &QAbstractItemModel::layoutChanged, this, &TGridGroupModel::Rebuild);
        connect(source_, &QAbstractItemModel::dataChanged, this, &TGridGroupModel::SourceDataChanged);
        connect(source_, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    }
    Rebuild();
}

void TGridGroupModel::SetGroupColumn(int column) {
    groupColumn_ = column;
    Rebuild();
}

// Example: the values "b", "A", "a", "B" in rows 0 to 3 give group "b" with rows 0 and 3, then
// group "A" with rows 1 and 2. After sorting, "A" is group 0 and "b" group 1, so row 3 has the
// place {1, 1}.
TGridGrouping GroupGridRows(const QAbstractItemModel& source, int column) {
    TGridGrouping grouping;
    grouping.Column = column;
    const int rows = source.rowCount();
    grouping.SourceRows = rows;
    // Until a row is grouped its place is {-1, -1}. With a column out of range that stays so for
    // all rows and no groups are made; MapFromSource tests for the negative group.
    grouping.PlaceOfRow.assign(static_cast<std::size_t>(rows), {-1, -1});
    if (column < 0 || column >= source.columnCount())
        return grouping;
    std::vector<TGridGrouping::TGroup>& groups = grouping.Groups;
    // One pass over the rows, each value read and folded once: rows whose
    // values differ only in case share a group, which takes the value of its
    // first row; rows keep their source order inside it. A value seen
    // before finds its group without being folded again.
    QHash<QString, int> groupOfValue;
    QHash<QString, int> groupOfFolded;
    for (int row = 0; row < rows; ++row) {
        const QString value = source.index(row, column).data(Qt::DisplayRole).toString();
        auto found = groupOfValue.constFind(value);
        if (found == groupOfValue.constEnd()) {
            const QString key = value.toCaseFolded();
            auto folded = groupOfFolded.constFind(key);
            if (folded == groupOfFolded.constEnd()) {
                folded = groupOfFolded.insert(key, static_cast<int>(groups.size()));
                groups.push_back({value, {}});
            }
            found = groupOfValue.insert(value, *folded);
        }
        groups[static_cast<std::size_t>(*found)].Rows.push_back(row);
    }
    // The groups, each value once, in ascending order without regard to
    // case: the grid's order of texts (CompareGridValues), whose ties share
    // a group here. Their folded values order them alike, compared code by
    // code.
    std::vector<QString> foldedOfGroup(groups.size());
    for (auto folded = groupOfFolded.cbegin(); folded != groupOfFolded.cend(); ++folded)
        foldedOfGroup[static_cast<std::size_t>(folded.value())] = folded.key();
    std::vector<int> order(groups.size());
    for (std::size_t g = 0; g < order.size(); ++g)
        order[g] = static_cast<int>(g);
    // The folded values are unique, one per group, so no ties arise and the sort need not be
    // stable.
    std::sort(order.begin(), order.end(), [&foldedOfGroup](int a, int b) {
        return foldedOfGroup[static_cast<std::size_t>(a)] < foldedOfGroup[static_cast<std::size_t>(b)];
    });
    std::vector<TGridGrouping::TGroup> sorted;
    sorted.reserve(groups.size());
    for (std::size_t g = 0; g < order.size(); ++g) {
        // Positions are final only now that the group order is known, so PlaceOfRow is filled here
        // and not in the pass over the rows.
        sorted.push_back(std::move(groups[static_cast<std::size_t>(order[g])]));
        for (std::size_t i = 0; i < sorted.back().Rows.size(); ++i)
            grouping.PlaceOfRow[static_cast<std::size_t>(sorted.back().Rows[i])] = {static_cast<int>(g),
                                                                                    static_cast<int>(i)};
    }
    groups = std::move(sorted);
    return grouping;
}

void TGridGroupModel::ExpectGrouping(TGridGrouping grouping) { expected_ = std::move(grouping); }

void TGridGroupModel::Rebuild() {
    // Everything up to endResetModel belongs to one reset: views drop their indexes, whose
    // internal ids are group numbers that may mean another group afterwards.
    beginResetModel();
    const int rows = source_ ? source_->rowCount() : 0;
    columns_ = source_ ? source_->columnCount() : 0;
    std::optional<TGridGrouping> expected;
    // The swap empties expected_ whether or not the grouping fits, so one made for earlier rows
    // cannot be taken by a later rebuild.
    expected.swap(expected_);
    TGridGrouping grouping;
    // Only the column and the row count are compared, not the values. The caller of ExpectGrouping
    // must make sure that the rows are the same ones.
    if (expected && expected->Column == groupColumn_ && expected->SourceRows == rows)
        grouping = std::move(*expected);
    else if (source_)
        grouping = GroupGridRows(*source_, Grouped() ? groupColumn_ : -1);
    // The old groups of a year's rows take a while to free.
    DisposeAway(std::move(groups_));
    groups_ = std::move(grouping.Groups);
    placeOfRow_ = std::move(grouping.PlaceOfRow);
    // One entry more than there are groups, so that GroupSize can always read the next start.
    // Groups of 3, 1 and 2 rows give 0, 3, 4, 6.
    groupStart_.assign(1, 0);
    groupStart_.reserve(groups_.size() + 1);
    groupedRows_.clear();
    groupedRows_.reserve(placeOfRow_.size());
    for (const TGroup& group : groups_) {
        groupedRows_.insert(groupedRows_.end(), group.Rows.begin(), group.Rows.end());
        groupStart_.push_back(static_cast<int>(groupedRows_.size()));
    }
    // Needs columns_ and the source as they are now, and must come before the reset ends, since
    // views may ask for flags straight away.
    ReadColumnFlags();
    endResetModel();
}

// Must follow each reordering of a group's part of groupedRows_; otherwise MapFromSource would
// give the position a row had before.
void TGridGroupModel::PlaceGroupRows(std::size_t group) {
    const int size = GroupSize(group);
    for (int position = 0; position < size; ++position)
        placeOfRow_[static_cast<std::size_t>(GroupedRow(group, position))] = {static_cast<int>(group), position};
}

// Copies back the order kept in groups_, which OrderGroupRows leaves alone. Groups already in
// source order are skipped and keep their places.
void TGridGroupModel::OrderGroupRowsAsSource() {
    if (!Grouped())
        return;
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        const std::vector<int>& rows = groups_[group].Rows;
        const auto first = groupedRows_.begin() + groupStart_[group];
        if (std::equal(rows.begin(), rows.end(), first))
            continue;
        std::copy(rows.begin(), rows.end(), first);
        PlaceGroupRows(group);
    }
}

void TGridGroupModel::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    // A new value in the grouped column can move a row to another group or make or empty one, so
    // the groups are made anew.
    if (Grouped() && topLeft.column() <= groupColumn_ && groupColumn_ <= bottomRight.column()) {
        Rebuild();
        return;
    }
    // Neighbouring source rows may lie in different groups, and a dataChanged range must stay
    // under one parent, so each row is announced by itself.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex first = MapFromSource(source_->index(row, topLeft.column()));
        const QModelIndex last = MapFromSource(source_->index(row, bottomRight.column()));
        if (first.isValid())
            emit dataChanged(first, last);
    }
}

// The test for grouping is needed because the rows of an ungrouped model carry the internal id 0
// as well.
bool TGridGroupModel::IsGroupRow(const QModelIndex& index) const {
    return Grouped() && index.isValid() && index.internalId() == 0;
}

QVariant TGridGroupModel::GroupValue(const QModelIndex& index) const {
    if (!IsGroupRow(index) || index.row() >= static_cast<int>(groups_.size()))
        return {};
    return groups_[static_cast<std::size_t>(index.row())].Value;
}

QModelIndex TGridGroupModel::MapToSource(const QModelIndex& index) const {
    if (!index.isValid() || !source_)
        return {};
    if (!Grouped())
        return source_->index(index.row(), index.column());
    if (index.internalId() == 0)
        return {};
    // With group starts 0, 3, 4, 6, an index with internal id 3 and row 1 is the second row of
    // group 2 and reads groupedRows_[4 + 1].
    return source_->index(GroupedRow(index.internalId() - 1, index.row()), index.column());
}

int TGridGroupModel::SourceRow(const QModelIndex& index) const {
    if (!index.isValid() || !source_)
        return -1;
    if (!Grouped())
        return index.row();
    if (index.internalId() == 0)
        return -1;
    return GroupedRow(index.internalId() - 1, index.row());
}

// Refuses indexes of another model, since their row numbers would look up unrelated rows. A row
// outside placeOfRow_ or without a group gives an invalid index too.
QModelIndex TGridGroupModel::MapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != source_)
        return {};
    if (!Grouped())
        return createIndex(sourceIndex.row(), sourceIndex.column(), quintptr(0));
    const auto row = static_cast<std::size_t>(sourceIndex.row());
    if (row >= placeOfRow_.size() || placeOfRow_[row].first < 0)
        return {};
    const auto [group, position] = placeOfRow_[row];
    return createIndex(position, sourceIndex.column(), quintptr(group + 1));
}

QModelIndex TGridGroupModel::index(int row, int column, const QModelIndex& parent) const {
    // A sort asks this twice a comparison, a layout once a row: the rows are
    // counted here without the calls rowCount makes.
    if (row < 0 || column < 0 || column >= columns_ || !source_)
        return {};
    if (!parent.isValid()) {
        const int rows = Grouped() ? static_cast<int>(groups_.size()) : source_->rowCount();
        return row < rows ? createIndex(row, column, quintptr(0)) : QModelIndex();
    }
    // By Qt's convention only column 0 of a row has children. Data rows fail IsGroupRow, so the
    // tree ends at two levels.
    if (!IsGroupRow(parent) || parent.column() != 0 || row >= GroupSize(static_cast<std::size_t>(parent.row())))
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex TGridGroupModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || !Grouped() || child.internalId() == 0)
        return {};
    // The parent is given in column 0 whatever the child's column, matching what index accepts as
    // a parent.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int TGridGroupModel::rowCount(const QModelIndex& parent) const {
    if (!source_)
        return 0;
    // Ungrouped, the source is asked directly; grouped, the count is that of the last rebuild.
    if (!parent.isValid())
        return Grouped() ? static_cast<int>(groups_.size()) : source_->rowCount();
    if (IsGroupRow(parent) && parent.column() == 0)
        return GroupSize(static_cast<std::size_t>(parent.row()));
    return 0;
}

int TGridGroupModel::columnCount(const QModelIndex&) const { return source_ ? columns_ : 0; }

bool TGridGroupModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

// Example: grouped by column 2 with the caption in column 0, a group row shows "City: Paris" in
// column 0, "Paris" in column 2 and nothing elsewhere. If both are the same column, the caption
// form wins. Data rows pass every role on to the source.
QVariant TGridGroupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !source_)
        return {};
    if (IsGroupRow(index)) {
        if (role == Qt::FontRole && groupRowFont_)
            return *groupRowFont_;
        const TGroup& group = groups_[static_cast<std::size_t>(index.row())];
        // In the grouped column a group row holds the group's value, as its
        // data rows do.
        if (index.column() == groupColumn_ && index.column() != captionColumn_)
            return role == Qt::DisplayRole || role == Qt::EditRole ? group.Value : QVariant();
        if (index.column() != captionColumn_)
            return {};
        // Goes through headerData so that a caption set by SetHeaderCaption appears in the group
        // rows as well.
        if (role == Qt::DisplayRole)
            return headerData(groupColumn_, Qt::Horizontal).toString() + ": " + group.Value.toString();
        if (role == Qt::EditRole)
            return group.Value;
        return {};
    }
    return MapToSource(index).data(role);
}

void TGridGroupModel::SetCaptionColumn(int column) {
    if (column == captionColumn_)
        return;
    captionColumn_ = column;
    GroupRowsChanged();
}

void TGridGroupModel::SetGroupRowFont(const QFont& font) {
    groupRowFont_ = font;
    GroupRowsChanged({Qt::FontRole});
}

void TGridGroupModel::GroupRowsChanged(const QList<int>& roles) {
    if (!Grouped())
        return;
    // Row by row: one range from the first group to the last would take in
    // every expanded data row between them, and a view with rows of their
    // own heights measures each row of a changed range again.
    for (int group = 0; group < static_cast<int>(groups_.size()); ++group)
        emit dataChanged(index(group, 0), index(group, columnCount() - 1), roles);
}

// An empty caption removes the entry instead of storing it, so headerData falls back to the
// source's text.
void TGridGroupModel::SetHeaderCaption(int column, const QString& caption) {
    if (caption.isEmpty())
        captions_.erase(column);
    else
        captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant TGridGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const auto caption = captions_.find(section);
        if (caption != captions_.end())
            return caption->second;
    }
    return source_ ? source_->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags TGridGroupModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !source_)
        return Qt::NoItemFlags;
    if (IsGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The size check also covers a source without rows, for which no column flags were read; the
    // row's own flags are then asked.
    if (flagsByColumn_ && index.column() < static_cast<int>(columnFlags_.size()))
        return columnFlags_[static_cast<std::size_t>(index.column())];
    // A layout asks each data row: its source row is looked up directly.
    const int row = Grouped() ? GroupedRow(index.internalId() - 1, index.row()) : index.row();
    return DataRowFlags(source_->index(row, index.column()));
}

// Editing is taken away here whatever the source allows.
Qt::ItemFlags TGridGroupModel::DataRowFlags(const QModelIndex& source) const {
    if (!source.isValid())
        return Qt::NoItemFlags;
    // A view then asks no data row whether it is expanded.
    return (source_->flags(source) & ~Qt::ItemIsEditable) | Qt::ItemNeverHasChildren;
}

void TGridGroupModel::SetSourceFlagsByColumn(bool on) {
    flagsByColumn_ = on;
    ReadColumnFlags();
}

// Row 0 stands for all rows, which holds only while the source's flags depend on the column alone.
// Clearing first keeps flags of an earlier source or setting from surviving an early return.
void TGridGroupModel::ReadColumnFlags() {
    columnFlags_.clear();
    if (!flagsByColumn_ || !source_ || source_->rowCount() == 0)
        return;
    for (int column = 0; column < columns_; ++column)
        columnFlags_.push_back(DataRowFlags(source_->index(0, column)));
}

} // namespace torvane
