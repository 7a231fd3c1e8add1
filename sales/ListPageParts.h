#pragma once
// What the transactions and payments pages share: the colours of their rows
// on screen and in black-and-white prints, their grouping and the fit of
// their rows (a fill itself: ListPageFill.h).
#include <QColor>

namespace torvane {

class TGridGroupModel;
class TGridView;

// Even rows in EvenColor, odd rows in the window colour; in black and white
// every row white, Arial text and silver grid lines.
void SetListRowColors(TGridView* grid, const QColor& evenColor, bool blackAndWhite);

// Groups the grid's rows by a column of its source, the groups in ascending
// order of their values whatever the rows are sorted by.
void GroupListRows(TGridView* grid, TGridGroupModel* groups, int column);

// The group rows' captions go into the first column the grid shows. Done
// while the groups are closed, it touches only the group rows: once they are
// open, a grid of rows of their own heights measures every row above each
// group row.
void PlaceGroupCaptions(TGridView* grid);

// Group rows show their caption across the row; the shown columns fit the
// rows in view.
void FitListRows(TGridView* grid);

} // namespace torvane
