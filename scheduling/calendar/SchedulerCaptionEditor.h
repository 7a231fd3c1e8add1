#pragma once
// The in-place editor of an appointment's caption over its rectangle in the
// day view: Enter or leaving it keeps the text, Escape drops it.
#include <QLineEdit>

#include <cstdint>

namespace torvane {

class TSchedulerCaptionEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit TSchedulerCaptionEditor(QWidget* parent);
    // Shows the editor for the event; with typed text, that text replaces
    // the caption, else the whole caption is selected.
    void Start(std::int64_t eventId, const QRect& rect, const QString& caption, const QString& typed);
    std::int64_t EventId() const { return eventId_; }

signals:
    void Committed(std::int64_t eventId, const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Finish(bool keep);

    std::int64_t eventId_ = 0;
};

} // namespace torvane
