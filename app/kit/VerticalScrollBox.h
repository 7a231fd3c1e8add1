#pragma once
// TVerticalScrollBox: a scroll area that scrolls only up and down. Across it
// is as wide as its content needs: its minimum width is the content's
// minimum width (with room for the vertical scroll bar), so the layouts
// around it give the content that width instead of cutting it at the right.
#include <QScrollArea>

namespace torvane {

class TVerticalScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TVerticalScrollBox(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the content needs across, with the frame and the scroll bar.
    int ContentWidth(int contentWidth) const;
};

} // namespace torvane
