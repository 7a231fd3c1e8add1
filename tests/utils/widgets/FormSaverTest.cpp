/*
 * Checks against real widgets and the registry how a form saver stores a window's bounds and
 * maximized flag and brings them back. A test builds a window, attaches a saver with an 800 x 600
 * monitor of its own, then calls Save and Restore directly or lets showing and closing the window
 * drive them. WriteSaved and ReadSaved go to the registry without the saver, so each direction is
 * checked on its own. Path, key and defaults are set before the first Restore or show, because
 * that is when the stored values are looked up.
 */
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Registry.h"
#include "tests/support/TestHome.h"
#include "tests/support/WidgetShot.h"
#include "utils/widgets/FormSaver.h"

using namespace torvane;

namespace {

// The helpers append the key name directly, so the trailing backslash has to stay.
const std::string kPath = "Software\\Brenmoor, Inc.\\Torvane\\Position\\";

// A fresh registry per test, and a window with a saver on it.
class FormSaverTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so this member outlives the windows local
    // to a test body, including a save made while such a window is destroyed.
    test::TestHome home;

    std::unique_ptr<QWidget> MakeWindow(const QRect& designed) {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle("Test Window");
        window->move(designed.topLeft());
        window->resize(designed.size());
        return window;
    }

    // Work is left, top, right, bottom, not a width and height: {0, 40, 800, 600} is an area 560
    // pixels high. The tests use the returned pointer only while the window lives and never delete
    // it.
    static TFormSaver* AttachSaver(QWidget& window, bool automatic, const TRect& work = {0, 0, 800, 600}) {
        auto* saver = new TFormSaver(&window);
        saver->SetAutomatic(automatic);
        saver->SetPath(kPath);
        saver->SetKey("MainForm");
        // The lambda copies the work area because the parameter may refer to a temporary, gone by
        // the time the saver asks for its monitors. The monitor itself stays 800 x 600; only its
        // work area varies.
        saver->SetMonitorSource([work] { return std::vector<TMonitorInfo>{{{0, 0, 800, 600}, work}}; });
        return saver;
    }

    // Returns void because ASSERT_TRUE needs that; a failed assertion leaves only this helper, not
    // the calling test.
    static void WriteSaved(const std::string& key, int left, int top, int width, int height, bool maximized) {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kPath + key, true));
        registry.WriteInteger("Top", top);
        registry.WriteInteger("Left", left);
        registry.WriteInteger("Height", height);
        registry.WriteInteger("Width", width);
        registry.WriteInteger("Maximized", maximized ? 1 : 0);
    }

    struct TStored {
        std::vector<std::string> Names;
        int Top = 0, Left = 0, Height = 0, Width = 0, Maximized = 0;
    };
    // Returns false when the key does not exist, which is how a test proves that nothing was
    // saved. The value names keep the order the registry lists them in, so a caller can check the
    // order too.
    static bool ReadSaved(const std::string& key, TStored& stored) {
        TRegistry registry;
        if (!registry.OpenKey(kPath + key, false))
            return false;
        stored.Names = registry.GetValueNames();
        for (const auto& name : stored.Names) {
            TRegValue value;
            EXPECT_TRUE(registry.ReadRaw(name, value));
            EXPECT_EQ(value.Type, REG_DWORD) << name;
        }
        stored.Top = registry.ReadInteger("Top");
        stored.Left = registry.ReadInteger("Left");
        stored.Height = registry.ReadInteger("Height");
        stored.Width = registry.ReadInteger("Width");
        stored.Maximized = registry.ReadInteger("Maximized");
        return true;
    }

    // Qt's pos() includes the window frame and size() does not. This matches the move() and
    // resize() in MakeWindow, where geometry() would differ by the frame.
    static QRect Bounds(const QWidget& window) { return {window.pos(), window.size()}; }

    // The window system may apply a move or a state change later, so this runs the event loop
    // until the bounds match, for up to 3 seconds.
    static bool WaitForBounds(const QWidget& window, const QRect& expected) {
        return QTest::qWaitFor([&] { return Bounds(window) == expected; }, 3000);
    }
};

} // namespace

TEST_F(FormSaverTest, OwnerMustBeATopLevelWindowAndDefaultsFollowIt) {
    QWidget window;
    window.setWindowTitle("Customer Details");
    QWidget child(&window);
    try {
        TFormSaver saver(&child);
        FAIL() << "a child widget was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Assertion failure");
    }
    EXPECT_THROW(TFormSaver(nullptr), Exception);

    // The title was set before this point, and the default key is taken from it.
    TFormSaver saver(&window);
    EXPECT_TRUE(saver.Automatic());
    EXPECT_TRUE(saver.DefaultMaximized());
    EXPECT_TRUE(saver.KeepOnScreen());
    EXPECT_EQ(saver.Key(), "Customer Details");
    EXPECT_EQ(saver.Path(), "Software\\MyCompany\\MyApplication\\Position\\");
    EXPECT_EQ(saver.RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(saver.KeyPath(), "Software\\MyCompany\\MyApplication\\Position\\Customer Details");
    saver.SetPath("Software\\Brenmoor, Inc.\\Torvane\\Position");
    saver.SetKey("MainForm");
    EXPECT_EQ(saver.KeyPath(), "Software\\Brenmoor, Inc.\\Torvane\\Position\\MainForm") << "backslash appended";
}

TEST_F(FormSaverTest, SaveWritesTheFiveValuesInOrder) {
    auto window = MakeWindow({120, 90, 640, 480});
    TFormSaver* saver = AttachSaver(*window, false);
    saver->SetDefaultMaximized(false);
    saver->Save();
    TStored stored;
    ASSERT_TRUE(ReadSaved("MainForm", stored));
    // Compared as a vector, so a change in the order of writing fails as well as a missing or
    // extra name.
    EXPECT_EQ(stored.Names, (std::vector<std::string>{"Top", "Left", "Height", "Width", "Maximized"}));
    EXPECT_EQ(stored.Left, 120);
    EXPECT_EQ(stored.Top, 90);
    EXPECT_EQ(stored.Width, 640);
    EXPECT_EQ(stored.Height, 480);
    EXPECT_EQ(stored.Maximized, 0);
}

TEST_F(FormSaverTest, RestoreKeepsTheWindowInsideTheWorkArea) {
    struct TCase {
        const char* Name;
        QRect Saved;
        QRect Expected;
    };
    // Work area under a 40-pixel bar at the top of an 800 x 600 screen.
    const TCase cases[] = {
        {"inside", {100, 100, 300, 200}, {100, 100, 300, 200}},
        {"on a monitor no longer attached", {2500, 1500, 300, 200}, {500, 400, 300, 200}},
        {"under the top bar", {100, 0, 300, 200}, {100, 40, 300, 200}},
        {"taller than the area", {100, 100, 300, 900}, {100, 40, 300, 560}},
        {"wider than the area", {100, 100, 1000, 200}, {0, 100, 800, 200}},
    };
    // Position and size are fitted on each axis. For the detached monitor, left becomes 800 - 300
    // = 500 and top 600 - 200 = 400; a height of 900 shrinks to 600 - 40 = 560 and starts at 40.
    for (const auto& c : cases) {
        WriteSaved(c.Name, c.Saved.left(), c.Saved.top(), c.Saved.width(), c.Saved.height(), false);
        // These starting bounds differ from each expected result, so a Restore that did nothing
        // would fail.
        auto window = MakeWindow({10, 10, 100, 100});
        TFormSaver* saver = AttachSaver(*window, false, {0, 40, 800, 600});
        saver->SetKey(c.Name);
        saver->Restore();
        EXPECT_EQ(Bounds(*window), c.Expected) << c.Name;
        EXPECT_FALSE(window->isMaximized()) << c.Name;
    }

    // KeepOnScreen off: the saved bounds as they are.
    WriteSaved("free", 2500, 1500, 300, 200, false);
    auto window = MakeWindow({10, 10, 100, 100});
    TFormSaver* saver = AttachSaver(*window, false, {0, 40, 800, 600});
    saver->SetKey("free");
    saver->SetKeepOnScreen(false);
    saver->Restore();
    EXPECT_EQ(Bounds(*window), QRect(2500, 1500, 300, 200));
}

TEST_F(FormSaverTest, ValuesMissingOrOfAnotherTypeKeepTheCurrentBounds) {
    {
        // The block closes the registry before the saver reads it. Only Width is a usable number:
        // Top is a string, Left and Height are absent, so 20, 60 and 120 stay and the width
        // becomes 350. The string "1" for Maximized gives way to DefaultMaximized.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kPath + "MainForm", true));
        registry.WriteString("Top", "150");
        registry.WriteInteger("Width", 350);
        registry.WriteString("Maximized", "1");
    }
    auto window = MakeWindow({20, 60, 200, 120});
    TFormSaver* saver = AttachSaver(*window, false);
    saver->SetDefaultMaximized(false);
    saver->Restore();
    EXPECT_EQ(Bounds(*window), QRect(20, 60, 350, 120));
    EXPECT_FALSE(window->isMaximized());
}

TEST_F(FormSaverTest, MaximizedStartRestoresToTheDesignedBoundsFirstTime) {
    // Nothing saved and DefaultMaximized: the window opens maximized, and the
    // first restore gives it its designed bounds.
    auto window = MakeWindow({50, 60, 300, 200});
    TFormSaver* saver = AttachSaver(*window, true);
    ASSERT_TRUE(test::ShowAndActivate(*window));
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(saver->State().WindowMaximized);
    EXPECT_EQ(saver->State().Saved, (TBounds{50, 60, 300, 200}));

    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(WaitForBounds(*window, {50, 60, 300, 200}))
        << "got " << window->x() << "," << window->y() << " " << window->width() << "x" << window->height();
    EXPECT_FALSE(saver->State().FirstRestore);

    // A second maximize and restore needs no help.
    window->move(70, 80);
    // Lets the move be handled before the window is maximized, so that 70, 80 are the normal
    // bounds to come back to.
    QTest::qWait(20);
    window->setWindowState(Qt::WindowMaximized);
    QTest::qWait(20);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(WaitForBounds(*window, {70, 80, 300, 200}));
}

TEST_F(FormSaverTest, MaximizedSavedStateComesBackMaximizedWithItsNormalBounds) {
    WriteSaved("MainForm", 150, 120, 400, 300, true);
    auto window = MakeWindow({10, 10, 100, 100});
    TFormSaver* saver = AttachSaver(*window, false);
    // Without Automatic, Restore has to be called by hand, here before the window is first shown.
    saver->Restore();
    ASSERT_TRUE(test::ShowAndActivate(*window));
    EXPECT_TRUE(window->isMaximized());

    // Saved while maximized: "Maximized" is 1, the bounds the normal ones.
    saver->Save();
    TStored stored;
    ASSERT_TRUE(ReadSaved("MainForm", stored));
    EXPECT_EQ(stored.Maximized, 1);
    EXPECT_EQ(QRect(stored.Left, stored.Top, stored.Width, stored.Height), QRect(150, 120, 400, 300));

    window->showNormal();
    EXPECT_TRUE(WaitForBounds(*window, {150, 120, 400, 300}));
}

TEST_F(FormSaverTest, MaximizingByTheProgramCapturesTheNormalBounds) {
    auto window = MakeWindow({30, 40, 320, 240});
    TFormSaver* saver = AttachSaver(*window, false);
    saver->SetDefaultMaximized(false);
    saver->Restore();
    ASSERT_TRUE(test::ShowAndActivate(*window));
    window->move(60, 70);
    // The move must have arrived before maximizing, or the bounds captured could still be the old
    // 30, 40.
    ASSERT_TRUE(WaitForBounds(*window, {60, 70, 320, 240}));

    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    saver->Save();
    TStored stored;
    ASSERT_TRUE(ReadSaved("MainForm", stored));
    EXPECT_EQ(stored.Maximized, 1);
    // The normal bounds are expected, not those of the maximized window, so a later restore has
    // somewhere to return to.
    EXPECT_EQ(QRect(stored.Left, stored.Top, stored.Width, stored.Height), QRect(60, 70, 320, 240));
}

TEST_F(FormSaverTest, AutomaticSavesWhenTheWindowClosesAndOnlyThen) {
    {
        auto window = MakeWindow({40, 50, 260, 180});
        TFormSaver* saver = AttachSaver(*window, true);
        saver->SetDefaultMaximized(false);
        // Set before showing, since an automatic saver restores when the window is shown.
        saver->SetKey("Automatic");
        ASSERT_TRUE(test::ShowAndActivate(*window));
        window->move(90, 110);
        ASSERT_TRUE(WaitForBounds(*window, {90, 110, 260, 180}));
        window->close();
    }
    TStored stored;
    ASSERT_TRUE(ReadSaved("Automatic", stored));
    EXPECT_EQ(QRect(stored.Left, stored.Top, stored.Width, stored.Height), QRect(90, 110, 260, 180));
    EXPECT_EQ(stored.Maximized, 0);

    {
        auto window = MakeWindow({40, 50, 260, 180});
        TFormSaver* saver = AttachSaver(*window, false);
        saver->SetKey("Manual");
        ASSERT_TRUE(test::ShowAndActivate(*window));
        window->close();
    } // destroyed as well
    EXPECT_FALSE(ReadSaved("Manual", stored)) << "nothing is written without Automatic";
}

TEST_F(FormSaverTest, SavedStateRoundTripsThroughANewWindow) {
    {
        auto window = MakeWindow({40, 50, 260, 180});
        TFormSaver* saver = AttachSaver(*window, true);
        saver->SetDefaultMaximized(false);
        ASSERT_TRUE(test::ShowAndActivate(*window));
        // Changes only the size; move() then places the frame, which is what pos() reports.
        window->setGeometry(QRect(window->geometry().topLeft(), QSize(330, 210)));
        window->move(75, 85);
        ASSERT_TRUE(WaitForBounds(*window, {75, 85, 330, 210}));
    } // destroyed while shown: saved on the way
    auto window = MakeWindow({10, 10, 100, 100});
    TFormSaver* saver = AttachSaver(*window, true);
    // The stored 0 must win over this default, which applies only when no usable value is saved.
    saver->SetDefaultMaximized(true);
    ASSERT_TRUE(test::ShowAndActivate(*window));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_TRUE(WaitForBounds(*window, {75, 85, 330, 210}));
}
