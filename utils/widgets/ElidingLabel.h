#pragma once
// TElidingLabel: a label of one line for a text from outside (a forum
// topic's subject, its author) that takes the room its layout gives it and
// never asks for more: a longer text ends in "…" at the label's edge, so a
// long subject never widens the window it is in. The text is kept whole
// (text() returns it, selection copies it), cut to a label's place first
// (LiteralTextBeginning).
#include <QLabel>

namespace torvane {

class TElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidingLabel(QWidget* parent = nullptr);

    // Text shown literally, as a label shows an outside text.
    void SetOutsideText(const QString& text);

    // A few characters wide at least, whatever the text.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace torvane
