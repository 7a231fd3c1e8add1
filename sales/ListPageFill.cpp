#include "ListPageFill.h"

#include <QAbstractItemModel>

#include "app/core/AppServices.h"
#include "app/core/dmApplication.h"
#include "app/kit/GridView.h"
#include "app/kit/ProgressNotice.h"
#include "sales/ListPageParts.h"
#include "utils/ExceptionChain.h"

namespace torvane {

TListPageFill::TListPageFill(TGridView* grid, QString readingText, std::string operationName)
    : grid_(grid), readingText_(std::move(readingText)), operationName_(std::move(operationName)) {}

TListPageFill::~TListPageFill() {
    // A grid that outlives its fill lays its rows out again.
    grid_->ReleaseRowLayout();
}

void TListPageFill::Begin() {
    expanding_.Cancel();
    // The rows of a fill dropped half way are laid out, as they now stand.
    LayOutRows();
    fitted_ = false;
    whenFilled_.clear();
    started_ = std::chrono::steady_clock::now();
    nextGroup_ = 0;
    complete_ = false;
    filling_ = true;
    notice_ = std::make_unique<TProgressNotice>(grid_, readingText_);
}

void TListPageFill::Cancel() {
    work_.Cancel();
    expanding_.Cancel();
    notice_.reset();
    LayOutRows();
    whenFilled_.clear();
    filling_ = false;
}

void TListPageFill::WhenFilled(std::function<void()> then) {
    if (Busy())
        whenFilled_.push_back(std::move(then));
    else
        then();
}

void TListPageFill::Shown(bool complete) {
    PlaceGroupCaptions(grid_);
    complete_ = complete;
    laidOut_ = false;
    fitted_ = false;
    expanding_.Start([this] { return ExpandSomeGroups(); });
}

void TListPageFill::LayOutRows() {
    LayOutHeldRows();
    updatesOff_.reset();
}

void TListPageFill::LayOutHeldRows() {
    if (grid_->RowLayoutHeld()) {
        grid_->ReleaseRowLayout();
        grid_->doItemsLayout();
    }
}

bool TListPageFill::ExpandSomeGroups() {
    QAbstractItemModel* rows = grid_->model();
    const int groups = rows->rowCount();
    if (nextGroup_ < groups) {
        // Each group's rows are filtered (and sorted, unless the group model
        // orders them) and the group opened,
        // a slice at a time: with the row layout held an open group is only
        // remembered, and the one layout after the last places them all.
        // Opening a group at a time into a laid out grid would lay out, and
        // paint, the grid once a group.
        const TSliceBudget budget(sliceBudget_);
        while (nextGroup_ < groups) {
            const QModelIndex group = rows->index(nextGroup_++, 0);
            if (rows->rowCount(group) > 0)
                grid_->expand(group);
            if (budget.Spent())
                break;
        }
        if (notice_)
            notice_->SetProgress(nextGroup_, groups);
        return true;
    }
    // Every row laid out at once, then, in a step of its own (a year's
    // layout alone is a long one), the columns fitted to the rows in view,
    // both still unpainted: the tree repaints resized columns on a timer of
    // its own, which runs before the next step, so the grid paints once, as
    // End shows it, not once before the fit and again after.
    if (!laidOut_) {
        LayOutHeldRows();
        laidOut_ = true;
        return true;
    }
    if (!fitted_) {
        FitListRows(grid_);
        fitted_ = true;
        return true;
    }
    End(complete_);
    return false;
}

void TListPageFill::End(bool complete) {
    filling_ = false;
    notice_.reset();
    LayOutRows();
    // A failed read ends here without the slices.
    if (!fitted_)
        FitListRows(grid_);
    grid_->FocusFirstDataRow();
    std::string base;
    GetExeBaseName(base);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
    LogAppMethodCall(base + ":" + operationName_, 0, static_cast<std::int32_t>(elapsed.count()));
    std::vector<std::function<void()>> then;
    then.swap(whenFilled_);
    if (complete)
        for (const std::function<void()>& call : then)
            RunGuarded(call);
}

void TListPageFill::Failed(std::exception_ptr error) {
    expanding_.Cancel();
    End(false);
    HandleException(error);
}

} // namespace torvane
