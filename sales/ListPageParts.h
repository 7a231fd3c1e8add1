#pragma once
// What the transactions and payments pages share: the colours of their rows
// on screen and in black-and-white prints, and the frame of a search that
// fills a grid (wait cursor, painting held, active window disabled, then
// groups expanded, the first row focused and the time logged, however the
// search ends).
#include <QColor>
#include <chrono>
#include <memory>
#include <string>

#include "app/kit/DisabledActiveWindow.h"
#include "app/kit/UpdatesOffScope.h"
#include "utils/kbxMiscFuncs.h"

namespace torvane {

class TGridGroupModel;
class TGridView;

// Even rows in EvenColor, odd rows in the window colour; in black and white
// every row white, Arial text and silver grid lines.
void SetListRowColors(TGridView* grid, const QColor& evenColor, bool blackAndWhite);

// Groups the grid's rows by a column of its source, the groups in ascending
// order of their values whatever the rows are sorted by.
void GroupListRows(TGridView* grid, TGridGroupModel* groups, int column);

// Group rows show their caption across the row; the shown columns fit their
// contents.
void FitListRows(TGridView* grid);

class TListSearchScope {
public:
    // OperationName follows the program's base name and a colon in the log.
    TListSearchScope(TGridView* grid, std::string operationName);
    ~TListSearchScope();
    TListSearchScope(const TListSearchScope&) = delete;
    TListSearchScope& operator=(const TListSearchScope&) = delete;

private:
    TGridView* grid_;
    std::string operationName_;
    std::chrono::steady_clock::time_point started_;
    TWaitScope wait_;
    std::unique_ptr<TUpdatesOffScope> updatesOff_;
    TDisabledActiveWindow disabled_;
};

} // namespace torvane
