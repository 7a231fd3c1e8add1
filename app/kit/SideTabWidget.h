#pragma once
// TSideTabWidget: a tab widget with its tabs down the left side whose
// captions read across, not turned on their side: each tab is one line high,
// so many tabs fit beside a short page without scroll arrows.
#include <QTabBar>
#include <QTabWidget>

namespace torvane {

class TSideTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TSideTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
};

class TSideTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit TSideTabWidget(QWidget* parent = nullptr);
};

} // namespace torvane
