#pragma once
// A picture of one colour for a page to name, and a view's text document
// drawn as the view draws it, on white: what the window tests look for that
// picture in, by its pixels or the place they take.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTextDocument>

#include <cstdlib>
#include <string>

namespace torvane::test {

// The PNG bytes of a picture of Size filled with Colour.
inline std::string OneColourPng(QSize size, const QColor& colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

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

// The smallest rectangle holding every pixel of Drawn whose colour is
// within Tolerance of Colour in each channel; empty when none is.
inline QRect BoundsOfColour(const QImage& drawn, const QColor& colour, int tolerance = 0) {
    QRect bounds;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= tolerance &&
                std::abs(pixel.green() - colour.green()) <= tolerance &&
                std::abs(pixel.blue() - colour.blue()) <= tolerance)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

} // namespace torvane::test
