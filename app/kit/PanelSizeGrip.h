#pragma once
// TPanelSizeGrip: a thin bar along the top edge of a panel docked at the
// bottom of its page; dragging it makes the panel taller or shorter (its
// fixed height, within the limits). OnHeightChosen hears the height once the
// drag ends, so the owner can keep it in its settings.
#include <QWidget>
#include <functional>

namespace torvane {

class TPanelSizeGrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 5;

    TPanelSizeGrip(QWidget* panel, int minimumHeight);

    std::function<void(int height)> OnHeightChosen;

    // The height the panel may take inside its parent.
    int BoundedHeight(int wanted) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* panel_;
    int minimumHeight_;
    int startY_ = 0;
    int startHeight_ = 0;
    bool dragging_ = false;
};

} // namespace torvane
