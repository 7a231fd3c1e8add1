/*
 * Draws a grid cell in two passes: first its content, then the line that may close the row. The
 * column numbered imageColumn_ is put together by hand from a bare background, a pixmap and a
 * text, while the other columns go straight to the style. The image index comes from the model in
 * PaintImageColumn and the drawing happens in PaintImageCell, so a subclass can replace the choice
 * and keep the drawing. LineHeight ties the size hint to the text rectangle.
 */
#include "app/kit/ImageCellDelegate.h"

#include <QHeaderView>
#include <QPainter>
#include <algorithm>

#include "app/kit/AppHelp.h"
#include "app/kit/GridServices.h"
#include "app/kit/GridView.h"
#include "utils/widgets/LiteralText.h"
#include "utils/widgets/QtText.h"

namespace torvane {

TImageCellDelegate::TImageCellDelegate(TGridView* grid, int imageColumn)
    : TCellTextDelegate(grid), grid_(grid), imageColumn_(imageColumn) {}

// A font 13 pixels high gives max(13, 16) + 2 = 18, one 20 pixels high gives 22.
int TImageCellDelegate::LineHeight(const QStyleOptionViewItem& option) {
    return std::max(option.fontMetrics.height(), kIconSize) + 2 * kIconTop;
}

QSize TImageCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), LineHeight(option)));
    return size;
}

void TImageCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (index.column() == imageColumn_)
        PaintImageColumn(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);

    // The last visible column closes the row with a line at its right edge.
    PaintRowEnd(grid_, painter, option, index);
}

// An index without kImageRole data turns into 0 through toInt, so image 0 is then drawn.
void TImageCellDelegate::PaintImageColumn(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    PaintImageCell(painter, option, index, index.data(kImageRole).toInt());
}

void TImageCellDelegate::PaintImageCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                        int image) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Must follow initStyleOption, which fills in the text and icon from the model; otherwise the
    // style would draw the text a second time.
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    if (QStyle* style = widget ? widget->style() : nullptr)
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    painter->drawPixmap(option.rect.left() + kIconLeft, option.rect.top() + kIconTop,
                        MainWindowImage(image, kIconSize));
    // Starts 2 + 16 + 4 = 22 pixels in. The height is that of one line, not of the cell, so in a
    // taller cell the text stays level with the image.
    const QRect textRect(option.rect.left() + kIconLeft + kIconSize + kIconGap, option.rect.top(),
                         option.rect.width() - kIconLeft - kIconSize - kIconGap, LineHeight(option));
    const bool selected = option.state & QStyle::State_Selected;
    const std::string text = S(CellText(index.data(Qt::DisplayRole).toString()));
    painter->save();
    if (!searchText_.empty()) {
        DrawHighlightedText(grid_, *painter, selected, textRect, searchText_, text);
    } else {
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(Q(text), Qt::ElideRight, textRect.width()));
    }
    painter->restore();
}

} // namespace torvane
