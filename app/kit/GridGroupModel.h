#pragma once
// TGridGroupModel: groups the rows of a flat model by one column's values
// for a TGridView: one group row per value (in ascending order without
// regard to case, the grid's order of texts: a grid may order the group rows
// by their row numbers), the source rows with that value under it. Group rows show
// "<column caption>: <value>" in their caption column (the first one unless
// set: the first column the view shows). The model follows its
// source (resets, inserted and removed rows, changed values).
#include <QAbstractItemModel>
#include <QFont>
#include <QPointer>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace torvane {

// The groups of a source's rows by one column, as TGridGroupModel makes
// them (see there). GroupGridRows reads only the source's display texts, so
// a worker can group its own model holding the rows a grid is about to get
// and hand the grouping in with them.
struct TGridGrouping {
    struct TGroup {
        QVariant Value;
        std::vector<int> Rows; // source rows
    };
    int Column = -1;
    int SourceRows = 0;
    std::vector<TGroup> Groups;
    std::vector<std::pair<int, int>> PlaceOfRow; // source row: group, position
};
TGridGrouping GroupGridRows(const QAbstractItemModel& source, int column);

class TGridGroupModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TGridGroupModel(QObject* parent = nullptr);

    QAbstractItemModel* SourceModel() const { return source_; }
    void SetSourceModel(QAbstractItemModel* source);
    // The source column whose values group the rows; -1: one level, no
    // group rows.
    int GroupColumn() const { return groupColumn_; }
    void SetGroupColumn(int column);

    // The grouping the next rebuild takes instead of grouping the source's
    // rows itself, when it was made by the group column from as many rows as
    // the source then has: the page resets the source with the very rows it
    // was made from. Any rebuild drops it.
    void ExpectGrouping(TGridGrouping grouping);
    const std::vector<TGridGrouping::TGroup>& Groups() const { return groups_; }

    // The source index of a data row; invalid for a group row.
    QModelIndex MapToSource(const QModelIndex& index) const;
    // The source row of a data row (a sort's many comparisons ask it); -1
    // for a group row.
    int SourceRow(const QModelIndex& index) const;
    QModelIndex MapFromSource(const QModelIndex& sourceIndex) const;
    bool IsGroupRow(const QModelIndex& index) const;
    // The value a group row stands for (any column); null for a data row.
    QVariant GroupValue(const QModelIndex& index) const;
    int CaptionColumn() const { return captionColumn_; }
    void SetCaptionColumn(int column);
    // A caption of the grid's own for a column (empty: the source's).
    void SetHeaderCaption(int column, const QString& caption);
    // The font of group rows (unset: the view's).
    void SetGroupRowFont(const QFont& font);
    // Whether the source's flags depend on the column alone (a list's
    // read-only rows): then a data row's flags are its column's, asked of
    // the source's first row once a rebuild, not of each row at every
    // layout (which asks each row twice).
    void SetSourceFlagsByColumn(bool on);

    // Each group's data rows in the order of before (a strict weak order of
    // source rows; equal rows keep the order they show in), the groups in
    // theirs. The model's clients are not told as of a layout change: it
    // serves the grid's proxy, which orders a group model's rows so and
    // tells its view itself (TGridProxyModel::SetGroupsInModelOrder), so
    // that a year's rows move without Qt's proxy saving and restoring a
    // persistent index for each of 19,000 open groups. A rebuild puts the
    // rows back in their source order, as does OrderGroupRowsAsSource.
    template <class Before> void OrderGroupRows(Before before);
    void OrderGroupRowsAsSource();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    using TGroup = TGridGrouping::TGroup;
    void Rebuild();
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    // Each group row changed in every column (for those roles; none: all).
    void GroupRowsChanged(const QList<int>& roles = {});
    void ReadColumnFlags();
    // Where each row of a group now is (placeOfRow_).
    void PlaceGroupRows(std::size_t group);
    Qt::ItemFlags DataRowFlags(const QModelIndex& source) const;
    bool Grouped() const { return groupColumn_ >= 0; }
    int GroupSize(std::size_t group) const { return groupStart_[group + 1] - groupStart_[group]; }
    // The source row at a position of a group (a data row's internal id - 1).
    int GroupedRow(std::size_t group, int position) const {
        return groupedRows_[static_cast<std::size_t>(groupStart_[group] + position)];
    }

    QPointer<QAbstractItemModel> source_;
    int groupColumn_ = -1;
    int columns_ = 0; // the source's, as of the last rebuild
    int captionColumn_ = 0;
    std::optional<QFont> groupRowFont_;
    std::vector<TGroup> groups_;
    // The groups' rows again, one after another, group g's from
    // groupStart_[g] up to groupStart_[g + 1]: a layout or sort of a year's
    // 19,000 groups maps its rows in one array, not in each group's own.
    std::vector<int> groupStart_;
    std::vector<int> groupedRows_;
    std::vector<std::pair<int, int>> placeOfRow_; // source row: group, position
    std::map<int, QString> captions_;
    bool flagsByColumn_ = false;
    std::vector<Qt::ItemFlags> columnFlags_; // a data row's, when by column
    std::optional<TGridGrouping> expected_;
};

template <class Before> void TGridGroupModel::OrderGroupRows(Before before) {
    if (!Grouped())
        return;
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        const auto first = groupedRows_.begin() + groupStart_[group];
        const auto last = groupedRows_.begin() + groupStart_[group + 1];
        if (std::is_sorted(first, last, before))
            continue;
        // Most groups hold a few rows: sorted in place, stable, without the
        // buffer std::stable_sort takes for each.
        if (last - first > 32) {
            std::stable_sort(first, last, before);
        } else {
            for (auto at = first + 1; at < last; ++at) {
                const int row = *at;
                auto to = at;
                for (; to > first && before(row, *(to - 1)); --to)
                    *to = *(to - 1);
                *to = row;
            }
        }
        PlaceGroupRows(group);
    }
}

} // namespace torvane
