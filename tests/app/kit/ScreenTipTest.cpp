// The screen tip alone: it shows for a widget's tool-tip event, goes as a
// tool tip goes, wraps its text and stays on the screen.
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "app/kit/ScreenTip.h"
#include "tests/support/WidgetShot.h"

using namespace torvane;

namespace {

// Finds the tip by its object name among the top-level windows. Hidden windows are in that list
// too, hence the check that it is visible. Returns null when no tip shows.
QWidget* ShownScreenTip() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "ScreenTip" && window->isVisible())
            return window;
    return nullptr;
}

// Sends the tool-tip event straight to the widget, without waiting for the hover delay or moving
// the real pointer. The global point may lie outside the widget.
void RestMouse(QWidget& widget, QPoint global) {
    QHelpEvent help(QEvent::ToolTip, widget.mapFromGlobal(global), global);
    QCoreApplication::sendEvent(&widget, &help);
    QCoreApplication::processEvents();
}

class ScreenTipTest : public testing::Test {
protected:
    ScreenTipTest() {
        target_.resize(120, 40);
        SetScreenTip(target_, "Header", "Text", "Footer");
        EXPECT_TRUE(test::ShowAndActivate(target_));
    }
    // This body runs before target_ is destroyed, so events still pending are handled while the
    // widget exists.
    ~ScreenTipTest() override { QTest::qWait(0); }

    QWidget target_;
};

TEST_F(ScreenTipTest, GoesAsAToolTipGoes) {
    struct TRow {
        const char* What;
        std::function<void(QWidget&)> Do;
    };
    const TRow rows[] = {
        {"the mouse leaving",
         [](QWidget& target) {
             QEvent leave(QEvent::Leave);
             QCoreApplication::sendEvent(&target, &leave);
         }},
        {"a click", [](QWidget& target) { QTest::mouseClick(&target, Qt::LeftButton); }},
        {"a key", [](QWidget& target) { QTest::keyClick(&target, Qt::Key_A); }},
        {"the widget hidden", [](QWidget& target) { target.hide(); }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.What);
        // The last row leaves the widget hidden, so each round shows it again and the rows may
        // stand in any order.
        target_.show();
        RestMouse(target_, target_.mapToGlobal(QPoint(10, 10)));
        // Without this check, a tip that never appeared would pass as one that went away.
        ASSERT_NE(ShownScreenTip(), nullptr);
        row.Do(target_);
        QCoreApplication::processEvents();
        EXPECT_EQ(ShownScreenTip(), nullptr);
    }
}

TEST_F(ScreenTipTest, WrapsALongTextAndStaysOnTheScreen) {
    const QString text = QString("A long text of the program's own that needs more than one line. ").repeated(4);
    // Replaces the tip set in the constructor, this time without a footer; the footer label must
    // then be missing altogether.
    SetScreenTip(target_, "Header", text);
    const QRect screen = target_.screen()->availableGeometry();
    // Where the tip would run off the screen to the right and below.
    RestMouse(target_, screen.bottomRight() - QPoint(2, 2));
    QWidget* tip = ShownScreenTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(screen.contains(tip->frameGeometry()));
    auto* label = tip->findChild<QLabel*>("ScreenTipText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    EXPECT_LE(label->width(), kScreenTipWrapWidth);
    // Taller than two lines of the font, so the text really wrapped instead of being cut at the
    // width limit.
    EXPECT_GT(label->height(), 2 * label->fontMetrics().height());
    EXPECT_EQ(tip->findChild<QLabel*>("ScreenTipFooter"), nullptr);
    EXPECT_FALSE(test::SaveWidgetShot(*tip, "screen-tip-wrapped").empty());
}

} // namespace
