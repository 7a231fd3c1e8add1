/*
 * Edits one caption at a time in a line edit that stays hidden between edits. Start shows it;
 * Enter, Escape and loss of focus all end in Finish, which hides it and emits Committed unless the
 * text is dropped. A nonzero eventId_ marks a running edit, so 0 cannot serve as an event's id
 * here.
 */
#include "scheduling/calendar/SchedulerCaptionEditor.h"

#include <QKeyEvent>

namespace torvane {

TSchedulerCaptionEditor::TSchedulerCaptionEditor(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("InplaceCaption"));
    hide();
}

void TSchedulerCaptionEditor::Start(std::int64_t eventId, const QRect& rect, const QString& caption,
                                    const QString& typed) {
    eventId_ = eventId;
    // A low rectangle is made taller to fit the text: 12 pixels with a size hint of 20 gives 20.
    setGeometry(rect.left(), rect.top(), rect.width(), std::max(rect.height(), sizeHint().height()));
    if (typed.isEmpty()) {
        setText(caption);
        selectAll();
    } else {
        // setText leaves the cursor at the end, so further typing continues the text.
        setText(typed);
    }
    show();
    raise();
    setFocus();
}

void TSchedulerCaptionEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Finish(true);
        return;
    case Qt::Key_Escape:
        Finish(false);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TSchedulerCaptionEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Finish(true);
}

void TSchedulerCaptionEditor::Finish(bool keep) {
    // Hiding moves the focus away, which comes back here: only once.
    const std::int64_t id = std::exchange(eventId_, 0);
    if (id == 0)
        return;
    hide();
    if (parentWidget())
        parentWidget()->setFocus();
    if (keep)
        emit Committed(id, text());
}

} // namespace torvane
