#include "content/PictureView.h"

#include <QPainter>

#include "app/kit/BoundedPicture.h"

namespace torvane {

namespace {
// A catalogue's picture files come from the content server.
constexpr qint64 kMaxPictureFileBytes = qint64(32) << 20;
} // namespace

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {}

bool TPictureView::LoadFromFile(const QString& fileName) {
    // Within the bounds of every picture from outside, turned as it says.
    const QImage image = ReadBoundedPictureFile(fileName, kMaxPictureFileBytes, QSize(), TPictureLimits(), true);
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
