/*
 * Takes over the image objects of a document's layout, reserving room from the size in the format
 * and painting nothing there.
 */
#include "utils/widgets/NoPictures.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFormat>

#include <algorithm>

namespace torvane {

namespace {

constexpr qreal kLongestSide = 4096;

} // namespace

void TNoPictures::Install(QTextDocument& document) {
    // The handler is the document's child and so lives as long as it does, but it is registered
    // with the present layout: one set later would not know it.
    document.documentLayout()->registerHandler(QTextFormat::ImageObject, new TNoPictures(&document));
}

QSizeF TNoPictures::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    // A side not given reads as 0 and becomes 1; 10000 becomes 4096.
    const auto side = [](qreal given) { return given > 0 ? std::min(given, kLongestSide) : 1.0; };
    return QSizeF(side(image.width()), side(image.height()));
}

void TNoPictures::drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) {}

} // namespace torvane
