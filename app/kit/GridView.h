#pragma once
// TGridView: the program's one grid class, a tree view over a model of our
// own (flat tables are trees without children). It sorts (locale-aware),
// filters by column values, searches incrementally in the focused column,
// shows footer summaries, draws horizontal grid lines, writes "There are no
// items to show in this view." (or its own empty text) when empty, and can
// draw a watermark picture in its bottom-right corner. SetupGridView
// (GridHelpers.h) gives it the program's standard options.
//
// The view shows the model through its own sort and filter proxy; indexes
// the view hands out belong to Proxy(), use MapToSource for the model's.
#include <QItemSelection>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QTreeView>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "app/kit/GridDateFilter.h"
#include "app/kit/GridRowOrder.h"
#include "app/kit/GridSummaries.h"
#include "app/kit/UpdatesOffScope.h"

class QHeaderView;

namespace torvane {

class TGridGroupModel;
class TGridPopupMenu;
class TGridFooter;
class TExtraLinesDelegate;

// The text an empty grid shows.
inline constexpr const char* kEmptyGridText = "There are no items to show in this view.";

// Sorting and column-value filtering behind a TGridView.
class TGridProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TGridProxyModel(QObject* parent = nullptr);

    // Rows pass when, for every filtered column, their display text is one
    // of the column's values (a group row passes when a child passes).
    void SetColumnFilter(int column, const QStringList& values);
    void ClearColumnFilter(int column);
    void ClearFilters();
    const std::map<int, QStringList>& ColumnFilters() const { return filters_; }
    // Date columns: rows pass when the column's date lies in the relative
    // range (counted from Today()); replaces the column's value filter.
    void SetRelativeDateFilter(int column, TRelativeDateFilter filter);
    std::optional<TRelativeDateFilter> RelativeDateFilter(int column) const;
    bool IsColumnFiltered(int column) const;
    // Whether any filter is set (rows may be hidden).
    bool Filtering() const { return !filters_.empty() || !dateFilters_.empty(); }
    // The day relative filters count from (the current date unless set).
    QDate Today() const { return today_.isValid() ? today_ : QDate::currentDate(); }
    void SetToday(QDate today);

    // Texts sort without regard to case first and by the user's locale
    // next; other values as the proxy compares them.
    bool AnsiSort() const { return ansiSort_; }
    void SetAnsiSort(bool on);

    // The grid's compare event: called for every pair of source rows the
    // proxy orders, with the sort column's own result (-1, 0 or 1); its
    // answer is the order used. Empty: the column's result stands.
    using TCompareFunction = std::function<int(const QModelIndex& left, const QModelIndex& right, int result)>;
    void SetCompareFunction(TCompareFunction compare);

    // The order of group rows (rows with children), whatever column and
    // direction the grid sorts by: called with the two group rows (source
    // indexes of the sorted column); a negative answer shows left first, a
    // positive one right first, 0 leaves them to the sort.
    using TGroupCompareFunction = std::function<int(const QModelIndex& left, const QModelIndex& right)>;
    void SetGroupCompareFunction(TGroupCompareFunction compare);
    // The group rows of a group model keep its order (their values'
    // ascending order) whatever the sort, and a sort by a column orders each
    // group's rows in the group model (TGridGroupModel::OrderGroupRows) by
    // the ranks of the flat rows, not through the proxy's own sort: that
    // sorts each of a year's 19,000 open groups apart and saves and restores
    // a persistent index for each, then the view lays out every row again.
    // The view keeps its current and selected rows (RowsReordered). Set
    // until a group compare function replaces it.
    void SetGroupsInModelOrder();
    // The column and order the rows show sorted by: the proxy's own sort's,
    // or those the group model orders its rows by.
    int SortedColumn() const { return rowsOrdered_ ? orderColumn_ : sortColumn(); }
    Qt::SortOrder SortedOrder() const { return rowsOrdered_ ? order_ : sortOrder(); }

    // The grid's sort keys and per-column compare event (TGridView's
    // SetSortKeys and SetColumnCompareFunction); they replace the compare
    // function. Without a column compare event a sort by the first key's
    // column compares two ranks made once from all the keys.
    using TColumnCompareFunction =
        std::function<int(const QModelIndex& left, const QModelIndex& right, int column, int result)>;
    void SetSortKeys(std::vector<TGridSortKey> keys, TColumnCompareFunction columnCompare);

    // Ranks by the sort keys of the rows the source has just been reset to,
    // made where the rows were read (RankGridRowsByKeys over the flat rows
    // behind a group model, else over the source's rows): the sort by the
    // keys then reads no cell. Ranks for other keys are dropped.
    void PutSortKeyRanks(const std::vector<TGridSortKey>& keys, std::optional<std::vector<int>> ranks);
    // The rules a sort by one column ranks its cells by.
    const TGridSortRules& SortRules() const { return sortRules_; }
    // Each column's ranks by those rules, of the rows the source has just
    // been reset to, made where the rows were read (RankGridColumns over the
    // same rows as PutSortKeyRanks): a first sort by any of those columns
    // then reads no cell. Ranks of other rules or another row count are
    // dropped.
    void PutColumnRanks(const TGridSortRules& rules, TGridColumnRanks ranks);
    // Ranks as PutSortKeyRanks and PutColumnRanks put them, of the rows the
    // source is about to be reset to: taken at that reset, when they are
    // ranks of as many rows, so that a group model ordering its rows then
    // ranks no cell.
    struct TExpectedRanks {
        std::vector<TGridSortKey> Keys;
        std::optional<std::vector<int>> KeyRanks;
        TGridSortRules Rules;
        TGridColumnRanks ColumnRanks;
    };
    void ExpectRanks(TExpectedRanks ranks) { expectedRanks_ = std::move(ranks); }
    // Whether a sort by the column compares ranks made already (or known
    // to compare cell by cell), so that it reads no cell to rank them.
    bool ColumnRanked(int column) const;

    // While set, group rows answer no display text (the grid paints their
    // caption itself, across the row).
    void SetGroupRowTextsBlank(bool blank) { groupRowTextsBlank_ = blank; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setSourceModel(QAbstractItemModel* model) override;
    // Without a filter, asked of the source: a view's layout of closed
    // groups then sorts no group's rows (each sorts when it opens).
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

    // A sort by a column of a flat model's many rows ranks the rows on a
    // worker when they are not ranked by that column yet: the rows keep
    // their order until the ranks come back and then sort at once (a newer
    // sort, or a change of the model meanwhile, wins).
    static constexpr int kRowsRankedAway = 20000;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Whether a sort waits for its ranks.
    bool SortPending() const { return ranking_.Busy(); }
    // The data rows behind the source: a group model's flat rows, else the
    // source's top-level rows.
    int RowsBehind() const;

    // Two source rows of one parent by a column's values, as
    // CompareGridValues orders them (-1, 0 or 1); a sort's many comparisons
    // read ranks made once.
    int CompareByColumn(const QModelIndex& left, const QModelIndex& right, int column) const;

    // Whether the filter shows a data row of the source (its group rows
    // show with it).
    bool RowShown(int sourceRow, const QModelIndex& sourceParent) const {
        return filterAcceptsRow(sourceRow, sourceParent);
    }

signals:
    // A group model's rows ordered in it: the proxy's indexes of data rows
    // now show other rows, the group rows stay.
    void RowsAboutToBeReordered();
    void RowsReordered();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void ReadSortRules();
    // Orders the group model's rows by column (see SetGroupsInModelOrder);
    // false when the proxy sorts them itself. quiet: no view refers to a
    // data row (the source was just reset).
    bool OrderInGroupModel(int column, Qt::SortOrder order, bool quiet = false);
    bool CanOrderInGroupModel() const;
    // The group model's rows back in their source order, the proxy sorting
    // from here on.
    void LeaveGroupModelOrder();
    // The rows in the current order again (a change of rules, keys, compare
    // functions or values).
    void SortAgain();
    void TakeExpectedRanks();
    void SourceReset();
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    // The model of the data rows behind the source: a group model's flat
    // rows, else the source.
    const QAbstractItemModel* RowsModel() const;
    bool RankAway(int column, Qt::SortOrder order) const;
    // Where the ranks of two source rows of one parent are looked up: the
    // rows of a group model's flat source for its data rows, else the rows
    // themselves.
    struct TRankedRows {
        const QAbstractItemModel* Model;
        QModelIndex Parent;
        size_t Left;
        size_t Right;
    };
    TRankedRows RankedRowsOf(const QModelIndex& left, const QModelIndex& right) const {
        return RankedRowsOf(left, right, left.parent());
    }
    TRankedRows RankedRowsOf(const QModelIndex& left, const QModelIndex& right, const QModelIndex& parent) const;
    bool ColumnLessThan(const QModelIndex& left, const QModelIndex& right, const QModelIndex& parent) const;
    // The sort keys' order of two rows (-1, 0 or 1), in the first key's direction.
    int CompareBySortKeys(const QModelIndex& left, const QModelIndex& right) const;
    int ColumnResult(const QModelIndex& left, const QModelIndex& right) const;
    bool IsGroupRow(const QModelIndex& sourceIndex) const;
    // Whether a row of the source parent has children (asked once a parent).
    bool HasGroupRows(const QModelIndex& sourceParent) const;
    // Whether two source rows of that parent are both group rows.
    bool GroupRowPair(const QModelIndex& left, const QModelIndex& right, const QModelIndex& sourceParent) const;
    bool CellLessThan(const QModelIndex& left, const QModelIndex& right) const;

    std::map<int, QStringList> filters_;
    std::map<int, QSet<QString>> filterSets_; // the same values, looked up per row
    std::map<int, TRelativeDateFilter> dateFilters_;
    QDate today_;
    bool ansiSort_ = false;
    TCompareFunction compare_;
    TGroupCompareFunction groupCompare_;
    std::vector<TGridSortKey> sortKeys_;
    TColumnCompareFunction columnCompare_;
    TGridSortRules sortRules_;
    mutable std::optional<std::pair<QModelIndex, bool>> groupRows_;
    mutable TGridRowOrderCache rowOrder_;
    mutable TGridKeyOrderCache keyOrder_;
    unsigned sourceChanges_ = 0;
    std::vector<QMetaObject::Connection> sourceConnections_;
    QPointer<TGridGroupModel> groupSource_; // the source, when it groups a flat model
    bool groupRowTextsBlank_ = false;
    bool groupsInModelOrder_ = false;
    // The group model holds the order of the rows (the proxy's own sort is
    // none): by orderColumn_ in order_.
    bool rowsOrdered_ = false;
    int orderColumn_ = -1;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    bool sortAgainPosted_ = false;
    std::optional<TExpectedRanks> expectedRanks_;
    TBackgroundWork ranking_; // last: goes first, dropping what is on its way
};

// How the grid orders two cell values: texts without regard to case first
// and by the user's locale next, other values as QVariant compares them.
// Answers -1, 0 or 1.
int CompareGridValues(const QVariant& left, const QVariant& right);

class TGridView : public QTreeView {
    Q_OBJECT
public:
    explicit TGridView(QWidget* parent = nullptr);
    ~TGridView() override;

    // The model shown (not owned).
    void SetSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* SourceModel() const;
    TGridProxyModel* Proxy() const { return proxy_; }
    QModelIndex MapToSource(const QModelIndex& index) const;
    QModelIndex MapFromSource(const QModelIndex& index) const;

    // Options (SetupGridView sets them all).
    QString EmptyText() const { return emptyText_; }
    void SetEmptyText(const QString& text);
    bool AnsiSort() const;
    void SetAnsiSort(bool on);
    bool HorizontalGridLines() const { return gridLines_; }
    void SetHorizontalGridLines(bool on);
    bool GroupByBox() const { return false; } // the grids show no group-by box
    int RowSeparatorWidth() const { return rowSeparatorWidth_; }
    void SetRowSeparatorWidth(int width);
    bool IncSearch() const { return incSearch_; }
    void SetIncSearch(bool on);
    // The column the incremental search reads (a hidden one too, such as the
    // grouped column, whose group rows hold the group's value); -1, the
    // default: the focused column.
    int IncSearchColumn() const { return incSearchColumn_; }
    void SetIncSearchColumn(int column) { incSearchColumn_ = column; }
    // Appending, deleting, editing and inserting rows (Insert and Ctrl+Delete
    // insert and delete through the model, which may refuse).
    bool AllowEditing() const { return allowEditing_; }
    void SetAllowEditing(bool on);
    // Column filtering and moving by the user.
    bool Customizing() const { return customizing_; }
    void SetCustomizing(bool on);

    // The text typed for the incremental search so far; empty when none.
    QString SearchText() const { return searchText_; }
    void ClearSearch();

    // The display text of the focused row's focused column (through the
    // item delegate, so formatted as shown); empty without one.
    QString FocusedCellText() const;
    // The display text of a proxy index as the delegate shows it.
    QString DisplayText(const QModelIndex& index) const;
    // The selected rows in view order, one line each, the visible columns'
    // display texts in their order separated by tabs; and that text put on
    // the clipboard.
    QString SelectedRecordsText() const;
    void CopySelectedRecords() const;

    // Footer with one summary per column.
    bool FooterVisible() const { return footerVisible_; }
    void SetFooterVisible(bool visible);
    void SetFooterSummary(int column, TSummaryKind kind);
    TSummaryKind FooterSummary(int column) const;
    // The summary over the data rows that pass the filter (values of the
    // edit role; null values are skipped).
    double FooterValue(int column) const;
    const std::map<int, TSummaryKind>& FooterSummaries() const { return summaries_; }
    // The footer's values over the rows the model has just been reset to,
    // summed where the rows were read (SummarizeGroupedRows): the first
    // paint need not walk them. Taken only while no filter is set.
    void PutFooterValues(const std::map<int, double>& values);
    // The text of the footer cell; the default is the value as a plain
    // number, or what the footer text function makes of it.
    QString FooterText(int column) const;
    using TFooterTextFunction =
        std::function<QString(int column, TSummaryKind kind, double value, const QString& defaultText)>;
    void SetFooterTextFunction(TFooterTextFunction function);
    // Group footers: the footer's summaries over the data rows of one group
    // (a proxy index of a group row), written as the footer writes them, on
    // a line under the group's last row while the group is expanded; its
    // printouts show them under each group too.
    bool GroupFooterVisible() const { return groupFooterVisible_; }
    void SetGroupFooterVisible(bool visible);
    QString GroupFooterText(const QModelIndex& group, int column) const;
    // The group whose footer line a row carries (proxy index of any column of
    // a group's last data row); invalid for other rows or without footers.
    QModelIndex GroupOfFooterLine(const QModelIndex& index) const;
    int FooterLineHeight() const;

    // Group rows (rows with children) show the cell of the first column
    // shown across the whole row, their other cells empty. The grid paints
    // it so itself: the tree's own spanning of a row looks each row up in a
    // set of rows, at every layout of a year's 76,000 rows.
    bool GroupCaptionsSpan() const { return groupCaptionsSpan_; }
    void SetGroupCaptionsSpan(bool on);
    // A spanned group caption sets no column's width.
    int sizeHintForColumn(int column) const override;

    // Picture drawn in the bottom-right corner, 4 pixels in from the edges
    // of the visible area (null: none).
    QPixmap Watermark() const { return watermark_; }
    void SetWatermark(const QPixmap& picture);

    TGridPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TGridPopupMenu* menu);

    // The first data row: expands group rows from the top until it is
    // reached, then makes it the only selected and the focused row.
    void FocusFirstDataRow();
    // Each shown column as wide as its caption and the cells of the rows in
    // view, not the rows scrolled away: a list of a year measures a
    // screenful.
    void FitColumnsToRowsInView();

    // While the row layout is held the grid lays out none of its rows:
    // opening a group then only remembers it, so a year's 19,000 groups open
    // a slice at a time with no layout of the tree between them. Holding
    // drops the rows laid out so far, as a reset of the model does (a fill
    // holds it as the model is about to be reset). The release lays the
    // rows out on the next event, or at once when asked (doItemsLayout).
    void HoldRowLayout();
    void ReleaseRowLayout();
    bool RowLayoutHeld() const { return rowLayoutHeld_; }
    void doItemsLayout() override;

    // Sorts by the keys in turn (texts without regard to case first), the
    // first key's column showing the indicator. A sort the user picks on
    // another column uses that column alone. Empty: unsorted.
    void SetSortKeys(std::vector<TGridSortKey> keys);
    const std::vector<TGridSortKey>& SortKeys() const { return sortKeys_; }

    // The grid's compare event, per sorted column: called with the two rows
    // (indexes of that column), the column and its own result (-1, 0 or 1),
    // for the column the user sorts by or for each sort key in turn; its
    // answer is used for that column (a descending sort reverses it).
    using TColumnCompareFunction = TGridProxyModel::TColumnCompareFunction;
    void SetColumnCompareFunction(TColumnCompareFunction compare);

    // The values a column can be filtered by: the distinct display texts of
    // its data rows (all of them, filtered or not), in the column's
    // ascending order, as the filter values function leaves them.
    QStringList ColumnFilterValues(int column) const;
    using TFilterValuesFunction = std::function<void(int column, QStringList& values)>;
    void SetFilterValuesFunction(TFilterValuesFunction function);

    // A one-pixel line in the button-shadow colour along the right edge of
    // each data row's last visible cell and of its preview line.
    bool RowEndLines() const { return rowEndLines_; }
    void SetRowEndLines(bool on);

    // The preview line: the column's text drawn in grey on a line of its own
    // under each data row, across the row; the column itself is hidden.
    // -1: none.
    int PreviewColumn() const { return previewColumn_; }
    void SetPreviewColumn(int column);
    // The preview text of a data row (proxy index of any column); empty for
    // a group row or without a preview column.
    QString PreviewText(const QModelIndex& index) const;
    int PreviewLineHeight() const;
    // Draws a preview line's text in place of the grid (the painter's pen
    // already in the preview colour); empty: the grid draws it elided.
    using TPreviewPainter =
        std::function<void(QPainter& painter, const QRect& rect, const QModelIndex& index, bool selected)>;
    void SetPreviewPainter(TPreviewPainter painter);
    bool HasPreviewLine(const QModelIndex& index) const;

    // A sort of this many rows or more is laid out and painted in events of
    // their own.
    static constexpr int kRowsLaidOutApart = 20000;

    void keyboardSearch(const QString& search) override;

signals:
    void SearchTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void SetSearchText(const QString& text);
    bool SearchFrom(const QString& text);
    // The current and selected rows, kept as the rows behind them while a
    // group model orders its rows, and shown again where they went.
    void KeepRowsInFocus();
    void ShowRowsInFocusAgain();
    // Scrolls the focused row into view (after a sort).
    void ShowFocusedRow();
    void ApplyEditTriggers();
    void PlaceFooter();
    void ModelChanged();
    void RowsDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void InstallCompareFunction();
    void PaintRowEnds(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Rows carrying a preview or group footer line are taller than the rest.
    void UpdateRowHeights();
    void PaintPreviewLine(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    void PaintGroupCaption(QPainter* painter, const QStyleOptionViewItem& cells, const QModelIndex& index) const;
    // The column's footer summary over the data rows below a proxy index
    // (invalid: all of them), as a value and as the footer writes it.
    double SummaryValue(const QModelIndex& below, int column) const;
    // Puts every summary column's value below a proxy index in the cache.
    void ComputeSummaryValues(const QModelIndex& below) const;
    QString SummaryText(const QModelIndex& below, int column) const;

    TGridProxyModel* proxy_;
    QPointer<QAbstractItemModel> source_;
    QString emptyText_;
    bool gridLines_ = false;
    int rowSeparatorWidth_ = 0;
    bool incSearch_ = false;
    int incSearchColumn_ = -1;
    bool allowEditing_ = true;
    bool customizing_ = false;
    QString searchText_;
    bool searching_ = false;
    bool footerVisible_ = false;
    bool groupFooterVisible_ = false;
    std::map<int, TSummaryKind> summaries_;
    // Summaries made since the rows last changed (any change of the proxy's
    // rows, filter, order or data clears them): paints only read them.
    mutable std::map<std::pair<QModelIndex, int>, double> summaryValues_;
    TFooterTextFunction footerText_;
    TGridFooter* footer_;
    QPixmap watermark_;
    QPointer<TGridPopupMenu> popupMenu_;
    std::vector<TGridSortKey> sortKeys_;
    TColumnCompareFunction columnCompare_;
    TFilterValuesFunction filterValues_;
    bool rowEndLines_ = false;
    int previewColumn_ = -1;
    TExtraLinesDelegate* extraLinesDelegate_ = nullptr;
    TPreviewPainter previewPainter_;
    bool rowLayoutHeld_ = false;
    bool groupCaptionsSpan_ = false;
    // The current and selected data rows as rows of the flat model behind
    // a group model (with their selected columns), and the selected group
    // rows, which keep their places.
    struct TRowsInFocus {
        int Current = -1;
        int CurrentColumn = 0;
        // Each selected range of data rows and the rows behind it.
        std::vector<std::pair<QItemSelectionRange, std::vector<int>>> Selected;
        QItemSelection Groups;
    };
    TRowsInFocus rowsInFocus_;
    // Off from a sort of many rows until they are laid out (see the
    // constructor).
    std::unique_ptr<TUpdatesOffScope> paintAfterLayout_;
};

// The shared pop-up menu of one grid: sorting, best fit and (with
// customizing on) filtering on the column header; copy and filtering on the
// rows. Created by GetGridPopupMenu (GridHelpers.h).
class TGridPopupMenu : public QObject {
    Q_OBJECT
public:
    explicit TGridPopupMenu(TGridView* grid);
    TGridView* Grid() const { return grid_; }

    // Fills a menu for a header section or a row; exposed for tests.
    void FillHeaderMenu(class QMenu& menu, int column);
    void FillRowMenu(class QMenu& menu, const QModelIndex& index);

private:
    QPointer<TGridView> grid_;
};

// The logical indexes of the columns a header shows.
std::vector<int> ShownColumns(const QHeaderView& header);
// The logical index of the first / last column a header shows; -1 when none.
int FirstVisibleColumn(const QHeaderView& header);
int LastVisibleColumn(const QHeaderView& header);

// Closes a row with a line at the right edge of its last visible column; a
// cell delegate of the grid calls it after painting each cell.
void PaintRowEnd(const QTreeView* grid, QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index);

} // namespace torvane
