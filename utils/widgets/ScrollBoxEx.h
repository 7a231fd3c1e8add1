#pragma once
// TScrollBoxEx: a scroll area that can let its parent's background show
// through (Transparent) and that shows one image of an image list in a corner
// of its visible area, fixed while the content scrolls. The content widget
// never paints a background of its own: the box's background and corner image
// show behind the content's children.
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QSize>
#include <optional>

#include "utils/widgets/ImageList.h"

namespace torvane {

enum TImageAlignment { iaTopLeft, iaTopRight, iaBottomLeft, iaBottomRight };

// Pixels a visible scroll bar takes from the corner image's room.
inline constexpr int kScrollBarAllowance = 20;

// Position of the corner image in the box's own coordinates, from the box's
// size, the image size, the offset from the corner's two edges and the
// visibility of the scroll bars.
QPoint CornerImagePosition(QSize box, QSize image, int offset, TImageAlignment alignment, bool horzBarVisible,
                           bool vertBarVisible);

// True when the widget has a property "Transparent", "ParentBackground" or
// "NativeBackground" (looked at in that order) whose value is 1 (true).
bool IsTransparentControl(const QObject* control);

// Repaints the control and, recursively, those of its children that are
// see-through (every child when `all`).
void InvalidateTransparent(QWidget* control, bool all = false);

class TScrollBoxEx : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int ImageOffset READ ImageOffset WRITE SetImageOffset)
public:
    explicit TScrollBoxEx(QWidget* parent = nullptr);
    ~TScrollBoxEx() override;

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    TImageAlignment ImageAlignment() const { return imageAlignment_; }
    void SetImageAlignment(TImageAlignment alignment);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int ImageOffset() const { return imageOffset_; }
    void SetImageOffset(int offset);

    // Where the corner image is drawn now, in the viewport's coordinates;
    // empty when no image is drawn.
    std::optional<QPoint> ImagePosition() const;

protected:
    // Called by SetImages after the new list is stored, before it is hooked.
    virtual void ImagesChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UnhookImages();
    void ApplyBackground();
    void Invalidate() { InvalidateTransparent(this, false); }

    bool transparent_ = false;
    TImageAlignment imageAlignment_ = iaBottomRight;
    QPointer<TImageList> images_;
    int imageIndex_ = -1;
    int imageOffset_ = 8;
    QMetaObject::Connection imagesChanged_;
    QMetaObject::Connection imagesDestroyed_;
};

} // namespace torvane
