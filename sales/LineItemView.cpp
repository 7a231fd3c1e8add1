/*
 * Steps through the header's visual positions rather than column numbers, so moved columns are
 * visited as they appear and hidden ones are skipped; other keys, or no current cell, go to the
 * base grid.
 */
#include "LineItemView.h"

#include <QHeaderView>

namespace torvane {

QModelIndex TLineItemView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if ((cursorAction != MoveNext && cursorAction != MovePrevious) || !current.isValid())
        return TGridView::moveCursor(cursorAction, modifiers);
    const int step = cursorAction == MoveNext ? 1 : -1;
    const int columns = header()->count();
    const int rows = model()->rowCount();
    int row = current.row();
    // With 20 columns, a step on from position 19 gives 20, which becomes position 0 of the next
    // row. Past the first or last row the current cell stays.
    int visual = header()->visualIndex(current.column());
    // The next shown cell in reading order, the row's end wrapping over.
    for (int moves = 0; moves < columns * 2; ++moves) {
        visual += step;
        if (visual >= columns) {
            visual = 0;
            ++row;
        } else if (visual < 0) {
            visual = columns - 1;
            --row;
        }
        if (row < 0 || row >= rows)
            return current;
        const int column = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(column))
            return model()->index(row, column);
    }
    return current;
}

} // namespace torvane
