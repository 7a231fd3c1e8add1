#include "utils/widgets/ElidingLabel.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "utils/widgets/LiteralText.h"

namespace torvane {

namespace {

// Characters the label is wide at least.
constexpr int kLeastChars = 6;

} // namespace

TElidingLabel::TElidingLabel(QWidget* parent) : QLabel(parent) {
    // A layout shrinks it down to its minimumSizeHint, its own and never
    // its text's.
    setTextFormat(Qt::PlainText);
}

void TElidingLabel::SetOutsideText(const QString& text) { SetLiteralText(*this, text); }

QSize TElidingLabel::minimumSizeHint() const {
    QSize least = QLabel::minimumSizeHint();
    least.setWidth(std::min(least.width(), fontMetrics().averageCharWidth() * kLeastChars));
    return least;
}

void TElidingLabel::paintEvent(QPaintEvent* event) {
    const QRect room = contentsRect();
    if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

} // namespace torvane
