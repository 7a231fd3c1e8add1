// The main window after a real start-up: layout, ribbon, navigation bar,
// commands, and a picture of it.
#include <gtest/gtest.h>

#include <QAction>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "app/MainActions.h"
#include "app/RibbonGroup.h"
#include "app/dmApplication.h"
#include "app/fHome.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/uWebBrowserEx.h"

namespace torvane::test {
namespace {

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, ScreenshotAfterLogin) {
    ASSERT_TRUE(StartMainWindow());
    ASSERT_TRUE(ShowAndActivate(*form_));
    auto* home = qobject_cast<THomePage*>(form_->GetActivePage());
    ASSERT_NE(home, nullptr);
    WaitFor([home] { return home->WebBrowser()->toPlainText().contains("Welcome"); });
    form_->resize(1100, 760);
    EXPECT_FALSE(SaveWidgetShot(*form_, "main-window").empty());
}

} // namespace
} // namespace torvane::test
