/*
 * Exercises the wait-cursor and update-lock brackets, the platform, key and group queries, and the
 * memory text. The bracket tests share a fixture whose hooks steer the real functions towards a
 * fake screen, so a test can set the screen's state and read back what was asked of it. Counts and
 * hooks live outside the fixture and outlast a test, so set-up drains them and whoever installs a
 * hook clears it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <grp.h>
#include <unistd.h>
#include <vector>

#include "utils/kbxMiscFuncs.h"

using namespace torvane;

namespace {

// A fake screen and main window recording what the brackets ask of them.
struct FakeScreen {
    bool waitCursor = false;
    bool hasMainForm = false;
    int locks = 0;
    int unlocks = 0;
};

class WaitAndLock : public ::testing::Test {
protected:
    void SetUp() override {
        // The three callbacks go in order: is the default cursor showing, show the wait cursor,
        // restore the default. The first returns true when no wait cursor is up.
        SetWaitCursorHook({[this] { return !screen.waitCursor; }, [this] { screen.waitCursor = true; },
                           [this] { screen.waitCursor = false; }});
        SetUpdateLockHook(
            {[this] { return screen.hasMainForm; }, [this] { ++screen.locks; }, [this] { ++screen.unlocks; }});
        // Counts left by an earlier test are drained through the new hooks, which can bump the
        // fake's counters; the screen is therefore reset after the loops, not before.
        while (WaitCount() > 0)
            EndWait();
        while (LockUpdateCount() > 0)
            EndLockUpdate();
        screen = FakeScreen();
    }
    void TearDown() override {
        // The hooks capture this, so they must go before the fixture is destroyed or a later call
        // would use a dangling pointer.
        SetWaitCursorHook({});
        SetUpdateLockHook({});
    }
    FakeScreen screen;
};

} // namespace

TEST_F(WaitAndLock, WaitNestsAndTheLastEndRestoresTheDefaultCursor) {
    BeginWait();
    BeginWait();
    EndWait();
    EXPECT_TRUE(screen.waitCursor);
    EXPECT_EQ(WaitCount(), 1);
    EndWait();
    EXPECT_FALSE(screen.waitCursor);
    EXPECT_EQ(WaitCount(), 0);

    // A surplus EndWait shows the default cursor and keeps the count at 0.
    screen.waitCursor = true;
    EndWait();
    EXPECT_FALSE(screen.waitCursor);
    EXPECT_EQ(WaitCount(), 0);
}

TEST_F(WaitAndLock, ACursorRestoredElsewhereRestartsTheCount) {
    BeginWait();
    BeginWait();
    screen.waitCursor = false; // someone else put the default cursor back
    BeginWait();
    // The count was 2, but BeginWait saw the default cursor and started afresh, giving 1 rather
    // than 3; a single EndWait is then enough.
    EXPECT_EQ(WaitCount(), 1);
    EXPECT_TRUE(screen.waitCursor);
    EndWait();
    EXPECT_FALSE(screen.waitCursor);
}

TEST_F(WaitAndLock, UpdateLockNestsAndNeedsAMainForm) {
    BeginLockUpdate(); // no main form yet
    EXPECT_EQ(LockUpdateCount(), 0);
    EXPECT_EQ(screen.locks, 0);
    EndLockUpdate();
    EXPECT_EQ(LockUpdateCount(), 0);
    // Even with a count of 0, EndLockUpdate passes an unlock on to the hook.
    EXPECT_EQ(screen.unlocks, 1);

    screen.hasMainForm = true;
    screen.unlocks = 0;
    BeginLockUpdate();
    BeginLockUpdate();
    EXPECT_EQ(screen.locks, 1);
    EndLockUpdate();
    EXPECT_EQ(screen.unlocks, 0);
    EndLockUpdate();
    EXPECT_EQ(screen.unlocks, 1);
    EXPECT_EQ(LockUpdateCount(), 0);
}

TEST(kbxMiscFuncs, WaitWorksWithoutAHook) {
    SetWaitCursorHook({});
    BeginWait();
    BeginWait();
    EXPECT_EQ(WaitCount(), 2);
    EndWait();
    EndWait();
    EndWait();
    EXPECT_EQ(WaitCount(), 0);
}

TEST(kbxMiscFuncs, PlatformAndKeyQuestions) {
    EXPECT_FALSE(IsWin9x());
    EXPECT_TRUE(IsWinNT());
    EXPECT_TRUE(IsWinXPOrLater());
    EXPECT_TRUE(IsWinVistaOrLater());

    SetKeyStateHook({});
    EXPECT_FALSE(IsKeyDown(0x10));
    EXPECT_FALSE(IsLeftButtonDown());
    SetKeyStateHook([](std::int32_t key) { return key == kVirtualKeyLeftButton || key == 0x11; });
    EXPECT_TRUE(IsLeftButtonDown());
    EXPECT_TRUE(IsKeyDown(0x11));
    EXPECT_FALSE(IsKeyDown(0x10));
    SetKeyStateHook({});
}

TEST(kbxMiscFuncs, GroupsFollowTheRealUser) {
    // The first getgroups call asks for the size, the second fills the buffer. Clamping to 0 keeps
    // a failure's -1 from turning into a huge size_t.
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    const bool root =
        geteuid() == 0 || getegid() == 0 || std::find(groups.begin(), groups.end(), gid_t(0)) != groups.end();
    EXPECT_EQ(IsAdministrator(), root);
    EXPECT_EQ(IsUserInGroup(544), root);
    EXPECT_TRUE(IsUserInGroup(545));
    EXPECT_FALSE(IsUserInGroup(546));
    EXPECT_FALSE(IsUserInGroup(0));
}

TEST(kbxMiscFuncs, PhysicalMemoryText) {
    const struct {
        std::uint64_t bytes;
        const char* separator;
        const char* text;
    } cases[] = {
        {2147483648ull, ",", " 2,097,152 KB"},
        {0, ",", "         0 KB"},
        {1023, ",", "         1 KB"}, // rounded
        {1536000, ".", "     1.500 KB"},
        {68719476736ull, ",", "67,108,864 KB"},
        {1099511627776ull, ",", "1,073,741,824 KB"},     // wider than 10: not cut
        {8ull << 40 << 10, ",", "8,796,093,022,208 KB"}, // 8 PiB: 64-bit
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPhysicalMemoryText(c.bytes, c.separator), c.text);
    EXPECT_GT(GetPhysicalMemoryBytes(), 0u);
    const std::string text = GetPhysicalMemoryText();
    // Ten characters of padded number plus " KB" make 13; longer numbers are allowed, hence a
    // lower bound.
    EXPECT_GE(text.size(), 13u);
    EXPECT_EQ(text.substr(text.size() - 3), " KB");
}

TEST(kbxMiscFuncs, TreeRebuildHooksDoNothing) {
    int tree = 0;
    BeginTreeRebuild(&tree);
    EndTreeRebuild(&tree);
    DisableWindowsGhosting();
    LoadHandCursor();
    EXPECT_EQ(tree, 0);
}
