#pragma once
// Image lists for the widget tests: each image a filled square of one colour
// with a dark one-pixel border, so a picture shows where it was drawn.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <initializer_list>
#include <memory>

#include "utils/widgets/ImageList.h"

namespace torvane::test {

// The colours the widget tests fill images and backgrounds with.
inline const QColor kRed(220, 30, 30);
inline const QColor kGreen(30, 180, 60);
inline const QColor kBlue(40, 70, 220);
inline const QColor kYellow(250, 230, 80);

inline QPixmap SquareImage(int size, const QColor& fill) {
    QPixmap pixmap(size, size);
    pixmap.fill(fill);
    QPainter painter(&pixmap);
    painter.setPen(QColor(32, 32, 32));
    painter.drawRect(0, 0, size - 1, size - 1);
    return pixmap;
}

inline std::unique_ptr<TImageList> MakeImageList(int size, std::initializer_list<QColor> colours) {
    auto list = std::make_unique<TImageList>(size, size);
    for (const QColor& colour : colours)
        list->Add(SquareImage(size, colour));
    return list;
}

inline QColor PixelAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

inline bool IsGrey(const QColor& c) {
    return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12;
}

} // namespace torvane::test
