// The splash window and the desktop alert.
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include "app/kit/DesktopAlert.h"
#include "app/shell/fSplash.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/ImageList.h"

using namespace torvane;

TEST(Splash, CreatesWithItsTextsAndProgress) {
    TSplashForm splash;
    EXPECT_EQ(splash.windowTitle(), "Loading...");
    EXPECT_EQ(splash.size(), QSize(393, 182));
    EXPECT_EQ(splash.Status(), "Loading application...");
    EXPECT_EQ(splash.Progress(), 10);
    auto* name = splash.findChild<QLabel*>("NameLabel");
    // findChild looks the label up by object name and gives null when there is none, so the test
    // stops here before using the pointer.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Loading Torvane");
    // Offscreen there is no composition: the notice shows in its label.
    EXPECT_FALSE(splash.GlassNotice());
    auto* copyright = splash.findChild<QLabel*>("CopyrightLabel");
    EXPECT_FALSE(copyright->isHidden());
    EXPECT_EQ(copyright->text().toStdString(), TSplashForm::GetNoticeText());
    EXPECT_TRUE(splash.findChild<QWidget*>("ColorPanel")->isHidden());
    splash.SetStatus("Loading data...");
    splash.SetProgress(50);
    test::SaveWidgetShot(splash, "splash");
}

TEST(Splash, ProgressOnlyMovesForward) {
    TSplashForm splash;
    splash.SetProgress(20);
    splash.SetProgress(15);
    // The step back from 20 to 15 is ignored, so loading steps that report out of order cannot
    // pull the bar back.
    EXPECT_EQ(splash.Progress(), 20);
    splash.SetProgress(100);
    // Reporting the end a second time must change nothing.
    splash.SetProgress(100);
    EXPECT_EQ(splash.Progress(), 100);
    splash.SetStatus("Preparing home page...");
    EXPECT_EQ(splash.findChild<QLabel*>("ProgressLabel")->text(), "Preparing home page...");
}

TEST(Splash, LongNameShrinksUntilItFits) {
    TSplashForm splash;
    auto* name = splash.findChild<QLabel*>("NameLabel");
    const int before = name->font().pointSize();
    EXPECT_EQ(before, 18); // the short name fits at 18 points
    name->setText("Loading Torvane Installation Guide and Sales and Scheduling Desk for Mobile Electronics");
    splash.FitNameLabel();
    EXPECT_LT(name->font().pointSize(), before);
    // Measures the text as the label wraps it: the width is fixed, and the height of 0 sets no
    // limit because the returned rectangle grows to what the text needs.
    const QRect needed =
        QFontMetrics(name->font()).boundingRect(QRect(0, 0, name->width(), 0), Qt::TextWordWrap, name->text());
    // The fit leaves 30 pixels of the label's height free, so a text that just fills the label
    // still counts as too tall.
    EXPECT_LE(needed.height(), name->height() - 30);
    // An empty name leaves the font alone instead of shrinking forever.
    const int size = name->font().pointSize();
    name->setText("");
    splash.FitNameLabel();
    EXPECT_EQ(name->font().pointSize(), size);
}

TEST(Splash, GlobalReferenceClearsWhenFreed) {
    SplashForm = new TSplashForm;
    delete SplashForm;
    // The destructor resets the global pointer, so code that tests SplashForm for null does not
    // reach a deleted window.
    EXPECT_EQ(SplashForm, nullptr);
}

TEST(DesktopAlert, ShowsItemsAndRunsTheClickAction) {
    // Declared before the alert, which is given a pointer to it, and therefore destroyed after it.
    TImageList images(32, 32);
    QPixmap red(32, 32);
    red.fill(Qt::red);
    // Four images make the indices 0 to 3 valid, which covers the ImageIndex of 2 used below.
    for (int i = 0; i < 4; ++i)
        images.Add(red);
    TDesktopAlert alert;
    EXPECT_EQ(alert.Duration(), 15);
    EXPECT_EQ(alert.Transparency(), 10);
    alert.SetImages(&images);
    int clicks = 0;
    TDesktopAlertItem& updates = alert.Item(3);
    updates.ImageIndex = 2;
    updates.Caption = "Updates Available";
    updates.Text = "New updates are available for Torvane. Click here to see what's new and download updates.";
    updates.OnClick = [&clicks] { ++clicks; };
    std::vector<int> shown;
    QObject::connect(&alert, &TDesktopAlert::Shown, [&shown](int index) { shown.push_back(index); });

    TDesktopAlertWindow* window = alert.Show(3);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Caption(), "Updates Available");
    // Transparency is counted in steps of 255 and taken off full opacity: 255 - 10 = 245, about
    // 0.96. The tolerance allows for rounding when the opacity is stored.
    EXPECT_NEAR(window->windowOpacity(), 245.0 / 255.0, 0.01);
    // The countdown has already started, so up to a second may be gone.
    EXPECT_NEAR(window->RemainingSeconds(), 15, 1);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    test::SaveWidgetShot(*window, "desktop-alert");

    // An item shown with its own caption and text keeps them.
    TDesktopAlertWindow* forum = alert.Show(2, "Community", "The Community section is an integration.");
    EXPECT_EQ(alert.Item(2).Caption, "Community");
    EXPECT_EQ(alert.Windows().size(), 2u);
    // The newer alert is stacked above the one still open; a smaller top is higher on the screen.
    EXPECT_LT(forum->property("AlertTop").toInt(), window->property("AlertTop").toInt());
    EXPECT_EQ(shown, std::vector<int>({3, 2}));

    // A click anywhere on the window runs the item's action and closes that window, leaving the
    // other alert open.
    QTest::mouseClick(window, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    QApplication::processEvents();
    EXPECT_EQ(alert.Windows().size(), 1u);
    // An item without an action only closes.
    forum->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(alert.Windows().empty());
}

TEST(DesktopAlert, ClosesByItselfAfterItsDuration) {
    TDesktopAlert alert;
    alert.SetDuration(1);
    alert.Item(6) = {43, "Outdated Windows Detected", "You are running an outdated version.", nullptr};
    // Held in a QPointer because the window may be deleted when it closes. The pointer then turns
    // null, and the wait below accepts either a deleted or a hidden window.
    QPointer<TDesktopAlertWindow> window = alert.Show(6);
    ASSERT_TRUE(window);
    // The limit of 3 seconds leaves room for a slow machine beyond the duration of 1 second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, 3000));
}
