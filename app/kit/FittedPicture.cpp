/*
 * Computes where a picture is drawn on screen and how large it prints, and draws it in a label.
 * Both calculations only ever shrink a picture, keeping its proportions. The label keeps the full
 * pixmap and fits it anew at each paint, so resizing loses no detail.
 */
#include "app/kit/FittedPicture.h"

#include <QPainter>
#include <QPixmap>

namespace torvane {

QRect FittedPictureRect(QSize picture, const QRect& room) {
    if (picture.isEmpty() || room.isEmpty())
        return QRect();
    // An 800 x 600 picture in a 400 x 400 room becomes 400 x 300, and the centring below then
    // leaves 50 pixels above it.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture.scale(room.size(), Qt::KeepAspectRatio);
    const QPoint corner(room.left() + (room.width() - picture.width()) / 2,
                        room.top() + (room.height() - picture.height()) / 2);
    return QRect(corner, picture);
}

QSize PrintedPictureSize(QSize picture, int deviceDpi, QSize page) {
    if (picture.isEmpty() || page.isEmpty() || deviceDpi <= 0)
        return QSize();
    // The product is taken in 64 bits so that a large picture on a fine device can't overflow int.
    // A width of 960 at 300 dpi gives 3000.
    QSize printed(static_cast<int>(qint64(picture.width()) * deviceDpi / kPictureNaturalDpi),
                  static_cast<int>(qint64(picture.height()) * deviceDpi / kPictureNaturalDpi));
    if (printed.width() > page.width() || printed.height() > page.height())
        printed.scale(page, Qt::KeepAspectRatio);
    // Rounding down can leave a side of 0: 10000 x 1 fitted to a page 1000 wide gives 1000 x 0,
    // which becomes 1000 x 1 here.
    return printed.expandedTo(QSize(1, 1));
}

TFittedPictureLabel::TFittedPictureLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    // With the Ignored policy the layout gives the label whatever room there is, whatever its
    // hints say.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

// A picture larger than the room is drawn smaller: it asks for no room.
QSize TFittedPictureLabel::sizeHint() const { return pixmap().isNull() ? QLabel::sizeHint() : QSize(1, 1); }

QSize TFittedPictureLabel::minimumSizeHint() const { return QSize(1, 1); }

void TFittedPictureLabel::paintEvent(QPaintEvent* event) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The device independent size keeps a high-density pixmap from being drawn larger than it is
    // meant to be.
    painter.drawPixmap(FittedPictureRect(picture.deviceIndependentSize().toSize(), contentsRect()), picture);
}

} // namespace torvane
