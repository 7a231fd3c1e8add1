/*
 * Supplies the size and drawing of inline pictures to a text document's layout. Both requests go
 * through Picture, which asks the document for the resource, decodes it if needed and stores the
 * result back, so layout and painting share one decoded image.
 */
#include "guide/PreviewImageHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace torvane {

void TPreviewImageHandler::Install(QTextDocument& document) {
    // The document becomes the handler's parent and deletes it.
    document.documentLayout()->registerHandler(QTextFormat::ImageObject, new TPreviewImageHandler(&document));
}

QImage TPreviewImageHandler::Picture(QTextDocument& document, const QTextFormat& format) {
    const QUrl name(format.toImageFormat().name());
    const QVariant resource = document.resource(QTextDocument::ImageResource, name);
    QImage picture;
    // Already decoded, by an earlier call or by whoever supplied it.
    if (resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        picture = resource.value<QPixmap>().toImage();
    else if (resource.typeId() == QMetaType::QByteArray)
        picture = QImage::fromData(resource.toByteArray());
    if (picture.isNull()) {
        picture = QImage(1, 1, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
    }
    // Stored as a QImage under the same name, so the next call returns early. The blank dot is
    // stored too, and a failed picture is not decoded again.
    document.addResource(QTextDocument::ImageResource, name, picture);
    return picture;
}

QSizeF TPreviewImageHandler::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
    const QImage picture = Picture(*document, format);
    const QTextImageFormat image = format.toImageFormat();
    // With only a width of 100 given, a 400 by 200 picture becomes 100 by 50; with both sides
    // given, its own proportions do not count.
    QSizeF size = picture.size();
    // A given width or height scales the other side with it.
    if (image.hasProperty(QTextFormat::ImageWidth) && image.hasProperty(QTextFormat::ImageHeight))
        size = QSizeF(image.width(), image.height());
    else if (image.hasProperty(QTextFormat::ImageWidth) && picture.width() > 0)
        size = QSizeF(image.width(), image.width() * picture.height() / picture.width());
    else if (image.hasProperty(QTextFormat::ImageHeight) && picture.height() > 0)
        size = QSizeF(image.height() * picture.width() / picture.height(), image.height());
    return size;
}

void TPreviewImageHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                      const QTextFormat& format) {
    painter->drawImage(rect, Picture(*document, format));
}

} // namespace torvane
