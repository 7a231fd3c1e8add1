#pragma once
// TImageEx: a small control that shows one image of an image list at its
// top-left corner or centred, on its own background colour or, when
// Transparent, on its parent's background. Bound to an action it shows the
// action's image (the action's "ImageIndex" property), follows the action's
// enabled state, visibility and tool tip, and a click on it triggers the
// action.
#include <QColor>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "utils/widgets/ImageList.h"

class QAction;

namespace torvane {

// Name of the action property that holds the action's image index.
inline constexpr const char* kActionImageIndexProperty = "ImageIndex";

// Where TImageEx draws its image: (0, 0), or centred (integer division
// truncating toward zero; negative when the control is smaller).
QPoint ImageExPosition(QSize control, QSize image, bool center);

class TImageEx : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
public:
    explicit TImageEx(QWidget* parent = nullptr);
    ~TImageEx() override;

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    bool Center() const { return center_; }
    void SetCenter(bool center);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    // The background colour: the parent's while ParentColor is on, else the
    // control's own (the window colour by default). Setting a colour turns
    // ParentColor off.
    QColor Color() const;
    void SetColor(const QColor& color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool parentColor);

    QAction* Action() const { return action_; }
    void SetAction(QAction* action);

    QSize sizeHint() const override;

signals:
    void Clicked();

protected:
    // Takes over the action's state; with checkDefaults only the values that
    // still have their defaults (the image index only while it is -1).
    virtual void ActionChange(QAction* sender, bool checkDefaults);

    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UnhookImages();
    void UnhookAction();

    QPointer<TImageList> images_;
    QMetaObject::Connection imagesChanged_;
    QMetaObject::Connection imagesDestroyed_;
    int imageIndex_ = -1;
    bool center_ = false;
    bool transparent_ = false;
    QColor color_;
    bool parentColor_ = true;
    QPointer<QAction> action_;
    QMetaObject::Connection actionChanged_;
    QMetaObject::Connection actionDestroyed_;
};

} // namespace torvane
