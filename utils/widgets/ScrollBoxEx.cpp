/*
 * Paints one image of a list in a corner of a scroll area's viewport, behind the content, and
 * decides which backgrounds are filled. A setter stores its value and calls Invalidate, which
 * schedules repaints of the box and its see-through children; paintEvent then works out the
 * image's place anew through ImagePosition. The list is not owned: one connection repaints the box
 * when the list changes, the other lets go of it when it is destroyed.
 */
#include "ScrollBoxEx.h"

#include <QChildEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariant>

namespace torvane {

// For a 200x100 box, a 32x32 image, offset 8, the bottom right corner and only the vertical bar
// visible, x is 200 - 32 - 8 - 20 = 140 and y is 100 - 32 - 8 = 60.
QPoint CornerImagePosition(QSize box, QSize image, int offset, TImageAlignment alignment, bool horzBarVisible,
                           bool vertBarVisible) {
    const bool right = alignment == iaTopRight || alignment == iaBottomRight;
    const bool bottom = alignment == iaBottomLeft || alignment == iaBottomRight;
    int x = offset;
    int y = offset;
    if (right)
        x = box.width() - image.width() - offset - (vertBarVisible ? kScrollBarAllowance : 0);
    if (bottom)
        y = box.height() - image.height() - offset - (horzBarVisible ? kScrollBarAllowance : 0);
    return {x, y};
}

bool IsTransparentControl(const QObject* control) {
    if (!control)
        return false;
    for (const char* name : {"Transparent", "ParentBackground", "NativeBackground"}) {
        const QVariant value = control->property(name);
        // A name the object lacks gives an invalid value. One that is present but not 1 does not
        // end the search either: the next name is still tried.
        if (!value.isValid())
            continue;
        bool ok = false;
        // A bool true converts to 1, so bool and integer properties pass the same test.
        const int ordinal = value.toInt(&ok);
        if (ok && ordinal == 1)
            return true;
    }
    return false;
}

void InvalidateTransparent(QWidget* control, bool all) {
    if (!control)
        return;
    control->update();
    const QObjectList children = control->children();
    for (QObject* child : children) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Child windows such as dialogs are left out. The recursive call passes false, so all
        // reaches the direct children only, and below them just the see-through ones are followed.
        if (widget && !widget->isWindow() && (all || IsTransparentControl(widget)))
            InvalidateTransparent(widget, false);
    }
}

TScrollBoxEx::TScrollBoxEx(QWidget* parent) : QScrollArea(parent) {
    viewport()->installEventFilter(this);
    ApplyBackground();
}

// Cut here because Qt would drop the connections only in a base destructor, after images_ is gone;
// a list that is the box's own child is destroyed before that and would still call the lambda.
TScrollBoxEx::~TScrollBoxEx() { UnhookImages(); }

void TScrollBoxEx::UnhookImages() {
    QObject::disconnect(imagesChanged_);
    QObject::disconnect(imagesDestroyed_);
}

// The viewport paints the box's background unless the box is transparent;
// the content widget never paints one.
void TScrollBoxEx::ApplyBackground() {
    viewport()->setAutoFillBackground(!transparent_);
    if (QWidget* content = widget())
        content->setAutoFillBackground(false);
}

void TScrollBoxEx::SetTransparent(bool transparent) {
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    ApplyBackground();
    Invalidate();
}

void TScrollBoxEx::SetImageAlignment(TImageAlignment alignment) {
    if (alignment == imageAlignment_)
        return;
    imageAlignment_ = alignment;
    Invalidate();
}

void TScrollBoxEx::SetImageIndex(int index) {
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    Invalidate();
}

void TScrollBoxEx::SetImageOffset(int offset) {
    if (offset == imageOffset_)
        return;
    imageOffset_ = offset;
    Invalidate();
}

void TScrollBoxEx::SetImages(TImageList* images) {
    if (images == images_)
        return;
    // The old list is unhooked first, otherwise its later destruction would clear the pointer to
    // the new one.
    UnhookImages();
    images_ = images;
    ImagesChanged();
    if (images) {
        imagesChanged_ = connect(images, &TImageList::Changed, this, [this] { Invalidate(); });
        imagesDestroyed_ = connect(images, &QObject::destroyed, this, [this] {
            images_ = nullptr;
            Invalidate();
        });
    }
    Invalidate();
}

std::optional<QPoint> TScrollBoxEx::ImagePosition() const {
    if (!images_ || imageIndex_ < 0 || imageIndex_ >= images_->Count())
        return std::nullopt;
    // isVisibleTo tells whether a bar would show with the box, so the answer also holds while the
    // box itself is hidden.
    const QPoint inBox =
        CornerImagePosition(size(), images_->Size(), imageOffset_, imageAlignment_,
                            horizontalScrollBar()->isVisibleTo(this), verticalScrollBar()->isVisibleTo(this));
    // Computed in the box's coordinates but painted on the viewport, so the viewport's origin is
    // taken off: with a viewport at (1, 1), x 140 becomes 139.
    return inBox - viewport()->pos();
}

void TScrollBoxEx::paintEvent(QPaintEvent* event) {
    QScrollArea::paintEvent(event);
    const auto at = ImagePosition();
    if (!at)
        return;
    // A scroll area's paint event is about its viewport, so the painter must open there and not on
    // the box.
    QPainter painter(viewport());
    images_->Draw(painter, at->x(), at->y(), imageIndex_, isEnabled());
}

void TScrollBoxEx::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // An image held to the right or bottom edge moves with the size, so its old place needs
    // repainting as well as the new one.
    Invalidate();
}

bool TScrollBoxEx::eventFilter(QObject* watched, QEvent* event) {
    // ChildAdded arrives while setWidget is still at work, before it turns the fill on, hence the
    // queued call that runs afterwards.
    if (watched == viewport()) {
        // A content widget set by setWidget gets a filled background there;
        // take it off again before the widget is first painted.
        if (event->type() == QEvent::ChildPolished)
            ApplyBackground();
        else if (event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(
                this, [this] { ApplyBackground(); }, Qt::QueuedConnection);
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace torvane
