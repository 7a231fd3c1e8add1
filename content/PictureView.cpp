#include "content/PictureView.h"

#include <QImageReader>
#include <QPainter>

namespace torvane {

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {}

bool TPictureView::LoadFromFile(const QString& fileName) {
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    picture_ = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    update();
    return HasPicture();
}

void TPictureView::Clear() {
    picture_ = QPixmap();
    update();
}

void TPictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    QSize size = picture_.size();
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    painter.drawPixmap(target, picture_);
}

} // namespace torvane
