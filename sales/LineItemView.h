#pragma once
// TLineItemView: the line-item grid, whose Tab and Shift+Tab move from cell
// to shown cell and wrap to the next or previous row.
#include "app/kit/GridView.h"

namespace torvane {

class TLineItemView : public TGridView {
    Q_OBJECT
public:
    using TGridView::TGridView;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};

} // namespace torvane
