#pragma once
// A view's text document drawn as the view draws it, on white: what the
// window tests look for a picture in.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

namespace torvane::test {

// Document drawn whole; laid out at Width first when one is given.
inline QImage DrawnDocument(QTextDocument& document, int width = 0) {
    if (width > 0)
        document.setTextWidth(width);
    QImage drawn(document.size().toSize(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    document.drawContents(&painter);
    painter.end();
    return drawn;
}

// Pixels of Drawn in Colour.
inline int PixelsOfColour(const QImage& drawn, const QColor& colour) {
    int pixels = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            pixels += drawn.pixelColor(x, y) == colour;
    return pixels;
}

} // namespace torvane::test
