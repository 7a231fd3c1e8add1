/*
 * Paints one picture of an image list and turns left clicks into a signal and a trigger of the
 * bound action. The display setters store their value and schedule a repaint, and paintEvent reads
 * the stored state later. The list and the action are held weakly, with their connections kept so
 * that a rebinding can cut them. News from the action comes by its changed signal and by an event
 * filter, and both routes end in ActionChange.
 */
#include "uImageEx.h"

#include <QAction>
#include <QDynamicPropertyChangeEvent>
#include <QMouseEvent>
#include <QPainter>

namespace torvane {

QPoint ImageExPosition(QSize control, QSize image, bool center) {
    if (!center)
        return {0, 0};
    // A 16x16 image in a 21x10 control lands at (5 / 2, -6 / 2) = (2, -3), so its top and bottom
    // rows are cut off.
    return {(control.width() - image.width()) / 2, (control.height() - image.height()) / 2};
}

TImageEx::TImageEx(QWidget* parent) : QWidget(parent), color_(palette().color(QPalette::Base)) {
    setAutoFillBackground(false);
}

TImageEx::~TImageEx() {
    UnhookAction();
    UnhookImages();
}

void TImageEx::UnhookImages() {
    QObject::disconnect(imagesChanged_);
    QObject::disconnect(imagesDestroyed_);
}

void TImageEx::SetImages(TImageList* images) {
    UnhookImages();
    images_ = images;
    if (images) {
        imagesChanged_ = connect(images, &TImageList::Changed, this, qOverload<>(&QWidget::update));
        // The weak pointer is already null when destroyed is emitted; the repaint is what takes
        // the old picture off the screen.
        imagesDestroyed_ = connect(images, &QObject::destroyed, this, [this] {
            images_ = nullptr;
            update();
        });
    }
    update();
}

void TImageEx::SetImageIndex(int index) {
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    update();
}

void TImageEx::SetCenter(bool center) {
    center_ = center;
    update();
}

void TImageEx::SetTransparent(bool transparent) {
    transparent_ = transparent;
    update();
}

QColor TImageEx::Color() const {
    // Without a parent the control falls back to its own colour, even while ParentColor is on.
    if (parentColor_ && parentWidget())
        return parentWidget()->palette().color(parentWidget()->backgroundRole());
    return color_;
}

void TImageEx::SetColor(const QColor& color) {
    color_ = color;
    parentColor_ = false;
    update();
}

void TImageEx::SetParentColor(bool parentColor) {
    parentColor_ = parentColor;
    update();
}

QSize TImageEx::sizeHint() const { return images_ ? images_->Size() : QSize(16, 16); }

void TImageEx::UnhookAction() {
    QObject::disconnect(actionChanged_);
    QObject::disconnect(actionDestroyed_);
    if (action_)
        action_->removeEventFilter(this);
}

void TImageEx::SetAction(QAction* action) {
    if (action == action_)
        return;
    // Must run before action_ changes, because the event filter is removed through the old
    // pointer.
    UnhookAction();
    action_ = action;
    if (!action)
        return;
    actionChanged_ = connect(action, &QAction::changed, this, [this] {
        if (action_)
            ActionChange(action_, false);
    });
    actionDestroyed_ = connect(action, &QObject::destroyed, this, [this] { action_ = nullptr; });
    // The image index is a dynamic property, whose changes arrive as events.
    action->installEventFilter(this);
    ActionChange(action, true);
}

// With index 3 set before binding to an action whose index is 5, the first call (checkDefaults on)
// keeps 3; the action's next change passes false and brings 5.
void TImageEx::ActionChange(QAction* sender, bool checkDefaults) {
    if (!sender)
        return;
    if (!checkDefaults || !testAttribute(Qt::WA_Disabled))
        setEnabled(sender->isEnabled());
    // A control without a parent is left alone, since showing it would open a window of its own.
    if (parentWidget() && (!checkDefaults || !isHidden()))
        setVisible(sender->isVisible());
    if (!checkDefaults || toolTip().isEmpty())
        setToolTip(sender->toolTip());
    if (!checkDefaults || imageIndex_ == -1) {
        bool ok = false;
        const int index = sender->property(kActionImageIndexProperty).toInt(&ok);
        SetImageIndex(ok ? index : -1);
    }
}

bool TImageEx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == action_ && event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kActionImageIndexProperty)
        ActionChange(action_, false);
    return QWidget::eventFilter(watched, event);
}

void TImageEx::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // The release also arrives when the pointer has left the control after the press; that cancels
    // the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    emit Clicked();
    // Tested after the signal, so a slot that unbinds the action also stops the trigger.
    if (action_)
        action_->trigger();
}

void TImageEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!transparent_)
        painter.fillRect(rect(), Color());
    if (!images_)
        return;
    const QPoint at = ImageExPosition(size(), images_->Size(), center_);
    images_->Draw(painter, at.x(), at.y(), imageIndex_, isEnabled());
}

} // namespace torvane
