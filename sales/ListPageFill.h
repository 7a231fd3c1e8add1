#pragma once
// TListPageFill: how the transactions and payments pages fill their grid.
// The old rows go at once; the package's read (query, parse, conversion to
// rows, the client-side filters) runs on a worker thread; its rows come back
// to the window's thread in one model reset, each group's rows ordered by the
// grid's sort as they come (by ranks the worker made); the groups are then
// opened a few at a time between events, with the grid's row layout held, and
// the grid lays out every row once, so no step holds the window long. The
// columns fit the rows in view before those rows first paint; at the end the
// first row takes the focus, the grid paints and the time is logged.
// A newer fill, Cancel or the page's closing drops an older read; past a
// second the grid shows a notice.
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/kit/BackgroundWork.h"
#include "app/kit/GridGroupModel.h"
#include "app/kit/GridSummaries.h"
#include "app/kit/GridView.h"
#include "app/kit/SlicedWork.h"
#include "app/kit/UpdatesOffScope.h"
#include "sales/ListPageParts.h"
#include "sales/core/ListRead.h"

namespace torvane {

class TProgressNotice;

// A read (a TListRead or one derived from it) with what the window's thread
// would make of its rows otherwise: their groups, the footer's values and
// the rows' ranks by the grid's sort keys and by each column it shows, made
// on the worker over a model of its own holding the rows.
template <class Read> struct TPreparedListRead : Read {
    TGridGrouping Grouping;
    std::map<int, double> FooterValues;
    std::optional<std::vector<int>> SortKeyRanks;
    TGridColumnRanks ColumnRanks;
};

template <class Model, class Read>
TPreparedListRead<Read> PrepareListRead(Read read, int groupColumn, const std::map<int, TSummaryKind>& footer,
                                        const std::vector<TGridSortKey>& sortKeys, const TGridSortRules& sortRules,
                                        const std::vector<int>& shownColumns) {
    TPreparedListRead<Read> prepared;
    static_cast<Read&>(prepared) = std::move(read);
    Model rows;
    rows.SetRows(std::move(prepared.Rows));
    // A click on any header shown then sorts without reading its cells (a
    // column shown later ranks its cells at its first click). The columns
    // are ranked side by side while this thread groups the rows, so that
    // they add about the time of one column to the read.
    TGridColumnRanking ranking(ReadGridColumns(rows, QModelIndex(), sortRules, shownColumns), sortRules);
    prepared.Grouping = GroupGridRows(rows, groupColumn);
    prepared.FooterValues = SummarizeGroupedRows(rows, prepared.Grouping, footer);
    prepared.SortKeyRanks = RankGridRowsByKeys(rows, QModelIndex(), sortKeys);
    prepared.ColumnRanks = ranking.Take();
    prepared.Rows = rows.TakeRows();
    return prepared;
}

class TListPageFill {
public:
    // operationName follows the program's base name and a colon in the log.
    TListPageFill(TGridView* grid, QString readingText, std::string operationName);
    ~TListPageFill();
    TListPageFill(const TListPageFill&) = delete;
    TListPageFill& operator=(const TListPageFill&) = delete;

    // read(stop) runs on a worker and answers a TListRead (or one derived
    // from it); show(result) puts its rows into the grid's model on the
    // window's thread. A read that failed leaves the rows shown before it
    // was started gone and reaches the application's exception handler; so
    // does the error a TListRead carries, after its rows are shown.
    template <class Read, class Show> void Start(Read read, Show show);
    // Start for the grid's rows in model under the group model groups: the
    // worker also groups the rows and sums the footer, the window's thread
    // only swaps them in.
    // beforeRows(prepared) runs on the window's thread before the rows go in.
    template <class Model, class Read, class BeforeRows>
    void StartGrouped(Read read, Model* model, TGridGroupModel* groups, BeforeRows beforeRows);
    // Drops the read or the expanding on its way; the notice goes.
    void Cancel();
    // Reading, or expanding what was read: the list is not complete yet.
    bool Busy() const { return filling_; }
    // Runs then once the current fill is complete (at once when none runs).
    // A fill that fails, or is cancelled or replaced, drops it.
    void WhenFilled(std::function<void()> then);
    // The time one slice of sorting the groups' rows may take (tests cut it
    // to one group a slice).
    void SetSliceBudget(std::chrono::milliseconds budget) { sliceBudget_ = budget; }

private:
    void Begin();
    // The rows are in the model, the grid's row layout held: the groups
    // are opened in slices, the grid lays out every row, the columns fit,
    // then End paints them: each step an event of its own.
    void Shown(bool complete);
    bool ExpandSomeGroups();
    // The grid lays out its rows (again) and paints them.
    void LayOutRows();
    // The grid lays out the rows its layout held, not painted yet.
    void LayOutHeldRows();
    // complete: the whole list is shown (the callbacks of WhenFilled run).
    void End(bool complete);
    void Failed(std::exception_ptr error);

    TGridView* grid_;
    QString readingText_;
    std::string operationName_;
    TBackgroundWork work_;
    TSlicedWork expanding_;
    std::unique_ptr<TProgressNotice> notice_;
    std::unique_ptr<TUpdatesOffScope> updatesOff_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::milliseconds sliceBudget_{8};
    int nextGroup_ = 0;
    bool laidOut_ = false;
    bool fitted_ = false;
    bool filling_ = false;
    bool complete_ = false;
    std::vector<std::function<void()>> whenFilled_;
};

template <class Read, class Show> void TListPageFill::Start(Read read, Show show) {
    Begin();
    work_.Start(
        std::move(read),
        [this, show = std::move(show)](auto result) mutable {
            try {
                // Painted only once laid out, so the paint is not one block
                // with the layout; laid out once every group is open.
                updatesOff_ = std::make_unique<TUpdatesOffScope>(grid_);
                grid_->HoldRowLayout();
                show(result);
            } catch (...) {
                Failed(std::current_exception());
                return;
            }
            Shown(!result.Error);
            if (result.Error)
                std::rethrow_exception(result.Error);
        },
        [this](std::exception_ptr error) { Failed(error); });
}

template <class Model, class Read, class BeforeRows>
void TListPageFill::StartGrouped(Read read, Model* model, TGridGroupModel* groups, BeforeRows beforeRows) {
    using Result = std::invoke_result_t<Read&, const std::stop_token&>;
    TGridView* grid = grid_;
    Start(
        [read = std::move(read), column = groups->GroupColumn(), footer = grid->FooterSummaries(),
         keys = grid->SortKeys(), rules = grid->Proxy()->SortRules(),
         shown = ShownColumns(*grid->header())](const std::stop_token& stop) mutable {
            return PrepareListRead<Model>(read(stop), column, footer, keys, rules, shown);
        },
        [model, groups, grid, keys = grid->SortKeys(), rules = grid->Proxy()->SortRules(),
         beforeRows = std::move(beforeRows)](TPreparedListRead<Result>& prepared) mutable {
            beforeRows(prepared);
            // Placed before the rows come: placed over the new groups it
            // would change every group row, dropping the ranks put below.
            PlaceGroupCaptions(grid);
            groups->ExpectGrouping(std::move(prepared.Grouping));
            // Taken as the rows come: the group model orders them by the
            // grid's sort at once, reading no cell.
            grid->Proxy()->ExpectRanks(
                {keys, std::move(prepared.SortKeyRanks), rules, std::move(prepared.ColumnRanks)});
            model->SetRows(std::move(prepared.Rows));
            grid->PutFooterValues(prepared.FooterValues);
        });
}

} // namespace torvane
