/*
 * Draws a yes/no value as a box with or without a check mark, plus an optional word.
 * TYesNoCellDelegate reads the check state and hands the cell to PaintYesNoCell, which lets the
 * style draw the background and then calls PaintYesNoMark on top. The painter's font sets the size
 * of the box, so it must be set before the mark is painted.
 */
#include "app/kit/YesNoMark.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace torvane {

namespace {

constexpr int kGap = 6;
const QColor kBoxFill(Qt::white);
const QColor kBoxBorder(0x70, 0x70, 0x70);
const QColor kCheckColour(0x1b, 0x7a, 0x2e);

} // namespace

// A line of 16 gives 12; 13 would give 9 and is raised to 11, 30 would give 26 and is held at 20.
int YesNoBoxSize(int lineHeight) { return std::clamp(lineHeight - 4, 11, 20); }

void PaintYesNoMark(QPainter* painter, const QRect& rect, bool yes, const QString& word, const QPalette& palette,
                    bool selected) {
    // A cell lower than the box shrinks it, so the mark stays inside the row.
    const int side = std::min(YesNoBoxSize(painter->fontMetrics().height()), rect.height());
    const QRect box(rect.left() + 3, rect.top() + (rect.height() - side) / 2, side, side);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(kBoxBorder, 1));
    painter->setBrush(kBoxFill);
    // The half pixel puts the 1-pixel border on pixel centres; on whole coordinates antialiasing
    // would smear it over two.
    painter->drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    if (yes) {
        QPainterPath check;
        check.moveTo(box.left() + side * 0.2, box.top() + side * 0.52);
        check.lineTo(box.left() + side * 0.42, box.top() + side * 0.75);
        check.lineTo(box.left() + side * 0.8, box.top() + side * 0.25);
        painter->setPen(QPen(kCheckColour, std::max(2.0, side / 6.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(check);
    }
    if (!word.isEmpty()) {
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // QRect::right() is the last pixel inside. For a rect from 0, 60 wide, with a box of 12,
        // the box ends at 14 and the word gets 39 pixels from 20. A narrow cell gives width 0, not
        // a negative one.
        const QRect text(box.right() + kGap, rect.top(), std::max(0, rect.right() - box.right() - kGap), rect.height());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(word, Qt::ElideRight, text.width()));
    }
    painter->restore();
}

void PaintYesNoCell(QPainter* painter, const QStyleOptionViewItem& option, bool yes, const QString& word) {
    QStyleOptionViewItem cell(option);
    // Without these flags, the text and the icon, the style paints just background and selection;
    // otherwise its own check box would show beside the mark.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.features &= ~QStyleOptionViewItem::HasDisplay;
    cell.text.clear();
    cell.icon = QIcon();
    QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
    painter->save();
    painter->setFont(option.font);
    PaintYesNoMark(painter, option.rect, yes, word, option.palette, option.state & QStyle::State_Selected);
    painter->restore();
}

void TYesNoCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell(option);
    // Brings in the model's font and colours for this index, which the mark and word then use.
    initStyleOption(&cell, index);
    // A partially checked cell counts as no.
    const bool yes = state.toInt() == Qt::Checked;
    PaintYesNoCell(painter, cell, yes, yes ? QStringLiteral("Yes") : QString());
}

} // namespace torvane
