/*
 * Builds each entry from a painted swatch, a caption and the colour itself, which is stored as
 * item data so that ItemColor reads it back from there and not from the pixmap.
 */
#include "ColorComboBox.h"
#include "utils/widgets/LiteralText.h"

#include <QPainter>
#include <QPixmap>

namespace torvane {

namespace {

constexpr int kSwatchWidth = 16;
constexpr int kSwatchHeight = 12;

} // namespace

TColorComboBox::TColorComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setIconSize(QSize(kSwatchWidth, kSwatchHeight));
}

void TColorComboBox::AddColor(const QString& name, const QColor& color) {
    QPixmap swatch(kSwatchWidth, kSwatchHeight);
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(QColor(Qt::gray));
    // The one-pixel outline reaches one pixel past the size given, hence the minus one.
    painter.drawRect(0, 0, kSwatchWidth - 1, kSwatchHeight - 1);
    painter.end();
    addItem(QIcon(swatch), CellText(name), color);
}

QColor TColorComboBox::ItemColor(int index) const { return itemData(index).value<QColor>(); }

} // namespace torvane
