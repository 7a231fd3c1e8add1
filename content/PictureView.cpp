/*
 * Reads picture files on a background worker and paints the result fitted into the widget. A load
 * clears the view first, then the worker hands back a QImage that the second callback turns into
 * the pixmap before it repaints and emits Loaded.
 */
#include "content/PictureView.h"

#include <QPainter>

#include "app/kit/BackgroundWork.h"
#include "app/kit/BoundedPicture.h"
#include "app/kit/FittedPicture.h"

namespace torvane {

namespace {
// A catalogue's picture files come from the content server.
constexpr qint64 kMaxPictureFileBytes = qint64(32) << 20;
} // namespace

TPictureView::TPictureView(QWidget* parent) : QWidget(parent), work_(std::make_unique<TBackgroundWork>()) {}

TPictureView::~TPictureView() = default;

void TPictureView::LoadFromFile(const QString& fileName) {
    // Clear cancels a load still on its way and empties the view, so an older picture cannot show
    // while the new file is read.
    Clear();
    // Within the bounds of every picture from outside, turned as it says.
    work_->Start(
        [fileName](const std::stop_token& stop) {
            return ReadBoundedPictureFile(fileName, kMaxPictureFileBytes, QSize(), TPictureLimits(), true, nullptr,
                                          stop);
        },
        [this](const QImage& image) {
            // A null image stands for a refused file: the pixmap stays null, paintEvent draws
            // nothing and Loaded carries false.
            picture_ = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
            update();
            emit Loaded(HasPicture());
        });
}

void TPictureView::Clear() {
    work_->Cancel();
    picture_ = QPixmap();
    update();
}

bool TPictureView::Loading() const { return work_->Busy(); }

void TPictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    painter.drawPixmap(FittedPictureRect(picture_.size(), rect()), picture_);
}

} // namespace torvane
