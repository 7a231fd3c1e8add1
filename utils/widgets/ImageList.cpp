/*
 * Holds pixmaps by index and draws them, each scaled to fit one fixed size. An entry carries
 * either a finished pixmap or a function that paints it; the first read through Image runs that
 * function, drops it and stores the result, which is why the const readers need a mutable vector.
 * DisabledImage and Draw read through Image, so they set off the painting too.
 */
#include "ImageList.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace torvane {

TImageList::TImageList(int width, int height, QObject* parent)
    : QObject(parent), width_(std::max(1, width)), height_(std::max(1, height)) {}

// The proportions are kept, so the result can be smaller than the list's size in one direction: a
// 32x16 image in a 16x16 list becomes 16x8.
QPixmap TImageList::Fit(const QPixmap& image) const {
    if (image.isNull() || image.size() == Size())
        return image;
    return image.scaled(Size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

int TImageList::Add(const QPixmap& image) {
    images_.push_back({Fit(image), nullptr});
    emit Changed();
    return Count() - 1;
}

int TImageList::AddPainted(std::function<QPixmap()> paint) {
    images_.push_back({QPixmap(), std::move(paint)});
    emit Changed();
    return Count() - 1;
}

void TImageList::Replace(int index, const QPixmap& image) {
    if (index < 0 || index >= Count())
        return;
    images_[static_cast<std::size_t>(index)] = {Fit(image), nullptr};
    emit Changed();
}

void TImageList::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    // The entries behind it move down by one, so an index a caller kept for any of them now names
    // its neighbour.
    images_.erase(images_.begin() + index);
    emit Changed();
}

void TImageList::Clear() {
    if (images_.empty())
        return;
    images_.clear();
    emit Changed();
}

QPixmap TImageList::Image(int index) const {
    if (index < 0 || index >= Count())
        return {};
    TEntry& entry = images_[static_cast<std::size_t>(index)];
    if (entry.Paint) {
        // Taken out first: painting may read the list again.
        const std::function<QPixmap()> paint = std::move(entry.Paint);
        // A moved-from std::function has no specified state, so it is emptied by hand; a nested
        // read of this index then gets the null pixmap instead of painting again.
        entry.Paint = nullptr;
        const QPixmap painted = Fit(paint());
        // Looked up afresh, since paint may have added images and a vector that grew would leave
        // the reference dangling.
        images_[static_cast<std::size_t>(index)].Image = painted;
    }
    return images_[static_cast<std::size_t>(index)].Image;
}

QPixmap TImageList::DisabledImage(int index) const {
    const QPixmap image = Image(index);
    if (image.isNull())
        return image;
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(QIcon::Disabled, image, &option);
}

void TImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
    const QPixmap image = enabled ? Image(index) : DisabledImage(index);
    if (!image.isNull())
        painter.drawPixmap(x, y, image);
}

} // namespace torvane
