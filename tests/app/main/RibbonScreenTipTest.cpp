// The ribbon's screen tips: the application button and the help button show,
// when the mouse rests on them, a tip with a bold header and their text, the
// application button's with a footer under a rule too, and the tip goes when
// the mouse leaves. Their plain tool tips still read the same words.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QToolButton>
#include <QToolTip>

#include "MainWindowFixture.h"
#include "tests/support/WidgetShot.h"

namespace torvane::test {
namespace {

using RibbonScreenTipTest = MainWindowFixture;

QWidget* ShownScreenTip() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "ScreenTip" && window->isVisible())
            return window;
    return nullptr;
}

// The mouse resting on Widget's middle, as Qt tells it.
void RestMouseOn(QWidget& widget) {
    const QPoint at = widget.rect().center();
    QHelpEvent help(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QCoreApplication::sendEvent(&widget, &help);
    QCoreApplication::processEvents();
}

std::string LabelText(QWidget& tip, const char* name) {
    auto* label = tip.findChild<QLabel*>(name);
    return label == nullptr ? "(none)" : label->text().toStdString();
}

TEST_F(RibbonScreenTipTest, EachRibbonButtonShowsItsScreenTipWhileTheMouseRestsOnIt) {
    ASSERT_TRUE(StartMainWindow());
    struct TRow {
        const char* Button;
        const char* Header;
        const char* Text;
        const char* Footer; // "(none)": no footer and no rule
        const char* ToolTip;
        const char* Shot;
    };
    static const TRow rows[] = {
        {"ApplicationButton", "Application Button",
         "Click here to change application settings, check for updates, contact support, and more.",
         "Press F1 for more help.",
         "Application Button\nClick here to change application settings, check for updates, contact support, and "
         "more.\n\nPress F1 for more help.",
         "screen-tip-application-button"},
        {"RibbonHelpButton", "Help (F1)", "Get help using the program", "(none)",
         "Help (F1)\nGet help using the program", "screen-tip-help-button"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Button);
        auto* button = form_->findChild<QToolButton*>(row.Button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip().toStdString(), row.ToolTip);

        RestMouseOn(*button);
        QWidget* tip = ShownScreenTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_FALSE(QToolTip::isVisible()) << "Qt's plain tip shows instead";
        auto* header = tip->findChild<QLabel*>("ScreenTipHeader");
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->font().bold());
        EXPECT_EQ(header->textFormat(), Qt::PlainText);
        EXPECT_EQ(LabelText(*tip, "ScreenTipHeader"), row.Header);
        EXPECT_EQ(LabelText(*tip, "ScreenTipText"), row.Text);
        EXPECT_EQ(LabelText(*tip, "ScreenTipFooter"), row.Footer);
        EXPECT_EQ(tip->findChild<QFrame*>("ScreenTipRule") != nullptr, std::string(row.Footer) != "(none)");
        EXPECT_FALSE(SaveWidgetShot(*tip, row.Shot).empty());

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        QCoreApplication::processEvents();
        EXPECT_EQ(ShownScreenTip(), nullptr);
    }
}

} // namespace
} // namespace torvane::test
