#pragma once
// A yes/no value drawn the same way everywhere: a light box with a clear
// check mark for yes, the empty box for no or blank, and an optional word
// beside it. Drawn by hand so that no style or skin turns the box into a
// filled square that looks the same either way.
#include "utils/widgets/CellTextDelegate.h"
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QPainter;
class QPalette;
class QStyleOptionViewItem;

namespace torvane {

// The box's side in pixels for a line of that height.
int YesNoBoxSize(int lineHeight);

// Draws the box vertically centred at the left of rect, the word after it;
// selected cells use the palette's highlighted text for the word.
void PaintYesNoMark(QPainter* painter, const QRect& rect, bool yes, const QString& word, const QPalette& palette,
                    bool selected);

// Paints a whole item view cell: background and selection by the style,
// then the mark and word (the cell's own check indicator and text left out).
void PaintYesNoCell(QPainter* painter, const QStyleOptionViewItem& option, bool yes, const QString& word);

// A read-only view's delegate that draws every cell holding a check state
// as a yes/no mark ("Yes" beside a ticked box); other cells as usual.
class TYesNoCellDelegate : public TCellTextDelegate {
    Q_OBJECT
public:
    using TCellTextDelegate::TCellTextDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace torvane
