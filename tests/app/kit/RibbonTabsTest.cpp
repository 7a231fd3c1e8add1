// The ribbon's tabs: a command's new state repaints its button, not the
// whole ribbon; what the tabs' layout depends on still lays them out again.
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

#include "app/kit/RibbonTabs.h"

using namespace torvane;

namespace {

// What a widget was asked to paint.
class TPaintedArea : public QObject {
public:
    explicit TPaintedArea(QWidget& widget) { widget.installEventFilter(this); }
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class RibbonTabsTest : public testing::Test {
protected:
    RibbonTabsTest() {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        for (int i = 0; i < 4; ++i) {
            auto* action = new QAction(QStringLiteral("Command %1").arg(i), &ribbon_);
            action->setCheckable(true);
            QPixmap picture(16, 16);
            picture.fill(Qt::gray);
            action->setIcon(QIcon(picture));
            auto* button = new QToolButton(page);
            button->setDefaultAction(action);
            row->addWidget(button);
            actions_.push_back(action);
        }
        ribbon_.addTab(page, QStringLiteral("Home"));
        ribbon_.addTab(new QWidget, QStringLiteral("Sales"));
        corner_ = new QToolButton;
        corner_->setText(QStringLiteral("Help"));
        ribbon_.setCornerWidget(corner_, Qt::TopRightCorner);
        ribbon_.resize(600, 120);
        ribbon_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ribbon_));
        Settle();
    }

    static void Settle() {
        for (int round = 0; round < 4; ++round) {
            QTest::qWait(20);
            QApplication::processEvents();
        }
    }

    TRibbonTabs ribbon_;
    std::vector<QAction*> actions_;
    QToolButton* corner_ = nullptr;
};

} // namespace

TEST_F(RibbonTabsTest, ACommandsNewStateRepaintsItsButtonAlone) {
    // The ribbon paints under a button that is not opaque, but only there.
    auto* button = qobject_cast<QToolButton*>(ribbon_.widget(0)->layout()->itemAt(0)->widget());
    const QRect underButton(button->mapTo(&ribbon_, QPoint(0, 0)), button->size());
    TPaintedArea ribbonPainted(ribbon_);
    TPaintedArea buttonPainted(*button);
    // The shell sets a command's state and its picture again as the
    // commands are updated: each time a new icon of the same size.
    for (int round = 0; round < 3; ++round) {
        QPixmap picture(16, 16);
        picture.fill(round % 2 == 0 ? Qt::red : Qt::blue);
        actions_[0]->setIcon(QIcon(picture));
        actions_[0]->setEnabled(round % 2 == 1);
        actions_[0]->setChecked(round % 2 == 0);
        Settle();
    }
    EXPECT_FALSE(buttonPainted.Painted.isEmpty());
    EXPECT_TRUE(underButton.contains(ribbonPainted.Painted.boundingRect()))
        << "the ribbon painted " << ribbonPainted.Painted.boundingRect().width() << "x"
        << ribbonPainted.Painted.boundingRect().height() << " for a button of " << underButton.width() << "x"
        << underButton.height();
}

TEST_F(RibbonTabsTest, WhatTheLayoutDependsOnLaysItOutAgain) {
    // A wider corner widget gets its room.
    corner_->setText(QStringLiteral("Help and more help for the shop"));
    Settle();
    EXPECT_EQ(corner_->width(), corner_->sizeHint().width());
    // A taller page makes the tabs ask for more height, and the page fills
    // the tabs' area at any size.
    const int before = ribbon_.sizeHint().height();
    auto* tall = new QToolButton(ribbon_.widget(0));
    tall->setMinimumHeight(before + 40);
    ribbon_.widget(0)->layout()->addWidget(tall);
    Settle();
    EXPECT_GT(ribbon_.sizeHint().height(), before);
    ribbon_.resize(700, ribbon_.sizeHint().height());
    Settle();
    EXPECT_GE(ribbon_.widget(0)->height(), tall->minimumHeight());
    EXPECT_GT(ribbon_.widget(0)->width(), 600 - 20);
}
