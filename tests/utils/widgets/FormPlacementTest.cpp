#include <gtest/gtest.h>

#include "utils/widgets/FormPlacement.h"

using namespace torvane;

namespace {

struct TClampCase {
    const char* Name;
    TBounds Saved;
    TRect Work;
    TBounds Expected;
};

} // namespace

TEST(FormPlacement, ClampToWorkAreaMovesAndShrinksIntoTheWorkArea) {
    const TRect screen{0, 0, 1920, 1040};
    const TRect topBar{0, 40, 1920, 1080};   // task bar at the top
    const TRect second{1920, 0, 3200, 1024}; // a second monitor to the right
    const TClampCase cases[] = {
        {"inside stays", {100, 100, 800, 600}, screen, {100, 100, 800, 600}},
        {"above and left of the area", {-50, -30, 800, 600}, screen, {0, 0, 800, 600}},
        {"below and right of the area", {1500, 900, 800, 600}, screen, {1120, 440, 800, 600}},
        {"taller than the area", {100, 200, 800, 1200}, screen, {100, 0, 800, 1040}},
        {"wider than the area", {300, 100, 2500, 600}, screen, {0, 100, 1920, 600}},
        {"larger both ways", {-10, -10, 4000, 3000}, screen, {0, 0, 1920, 1040}},
        {"work area not at 0: under the top bar", {200, 10, 800, 600}, topBar, {200, 40, 800, 600}},
        {"work area not at 0: too tall", {200, 10, 800, 1100}, topBar, {200, 40, 800, 1040}},
        {"second monitor: off its right edge", {3000, 500, 640, 480}, second, {2560, 500, 640, 480}},
        {"second monitor: left of it", {1800, 100, 640, 480}, second, {1920, 100, 640, 480}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampToWorkArea(c.Saved, c.Work), c.Expected) << c.Name;
}

TEST(FormPlacement, MaximizedBoundsGrowTheWorkAreaByFourPixelsEachSide) {
    EXPECT_EQ(MaximizedBounds({0, 0, 1920, 1040}), (TBounds{-4, -4, 1928, 1048}));
    EXPECT_EQ(MaximizedBounds({1920, 40, 3200, 1024}), (TBounds{1916, 36, 1288, 992}));
}

TEST(FormPlacement, NearestMonitorPrefersTheLargestOverlapThenTheSmallestDistance) {
    const std::vector<TMonitorInfo> monitors{
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
        {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}},
    };
    EXPECT_EQ(NearestMonitor({100, 100, 900, 700}, monitors), 0u);
    EXPECT_EQ(NearestMonitor({1800, 100, 2600, 700}, monitors), 1u) << "mostly on the second";
    EXPECT_EQ(NearestMonitor({1500, 100, 2100, 700}, monitors), 0u) << "mostly on the first";
    // A monitor that is no longer attached: the window lies wholly outside.
    EXPECT_EQ(NearestMonitor({4000, 200, 4800, 800}, monitors), 1u);
    EXPECT_EQ(NearestMonitor({-3000, 2000, -2000, 2600}, monitors), 0u);
    EXPECT_FALSE(NearestMonitor({0, 0, 10, 10}, {}).has_value());
}

TEST(FormPlacement, FirstRestoreFromAMaximizedStartGivesTheSavedBoundsOnce) {
    TFormPlacementState state;
    state.Saved = {100, 80, 800, 600};
    state.SavedMaximized = true;
    state.WindowMaximized = true; // as a maximized restore leaves it

    // The window system restores to the enlarged work area it was given.
    state.SysCommand(SC_RESTORE | 0x2, {}); // low bits of the command are ignored
    EXPECT_TRUE(state.RestorePending);
    EXPECT_FALSE(state.WindowMaximized);
    TWindowPos pos{-4, -4, 1928, 1048, 0x0004 | SWP_NOSIZE | 0x0200};
    ASSERT_TRUE(state.WindowPosChanging(pos));
    EXPECT_EQ(pos.X, 100);
    EXPECT_EQ(pos.Y, 80);
    EXPECT_EQ(pos.Cx, 800);
    EXPECT_EQ(pos.Cy, 600);
    EXPECT_EQ(pos.Flags, SWP_NOSIZE | SWP_FRAMECHANGED) << "every other flag is cleared";
    EXPECT_FALSE(state.FirstRestore);
    EXPECT_FALSE(state.RestorePending);

    // Maximize by the user captures the normal bounds; the second restore is
    // left to the window system.
    state.SysCommand(SC_MAXIMIZE, {120, 90, 700, 500});
    EXPECT_EQ(state.Saved, (TBounds{120, 90, 700, 500}));
    state.SysCommand(SC_RESTORE, {});
    TWindowPos second{120, 90, 700, 500, 0};
    EXPECT_FALSE(state.WindowPosChanging(second));
    EXPECT_EQ(second.X, 120);
}

TEST(FormPlacement, NoSubstitutionForMinimizeRestoreOrAnEmptyPosition) {
    TFormPlacementState state;
    state.Saved = {10, 20, 300, 200};

    // Minimize and restore of a normal window.
    state.SysCommand(SC_MINIMIZE, {});
    EXPECT_TRUE(state.WindowMinimized);
    state.SysCommand(SC_RESTORE, {});
    EXPECT_FALSE(state.WindowMinimized);
    EXPECT_FALSE(state.RestorePending);
    TWindowPos pos{50, 60, 400, 300, 0};
    EXPECT_FALSE(state.WindowPosChanging(pos));

    // Minimized from maximized: restoring the minimized window leaves it
    // maximized and sets nothing pending.
    state.WindowMaximized = true;
    state.SysCommand(SC_MINIMIZE, {});
    state.SysCommand(SC_RESTORE, {});
    EXPECT_TRUE(state.WindowMaximized);
    EXPECT_FALSE(state.RestorePending);

    // Restore from maximized, but the first announcement is all zeros.
    state.SysCommand(SC_RESTORE, {});
    EXPECT_TRUE(state.RestorePending);
    TWindowPos empty{};
    EXPECT_FALSE(state.WindowPosChanging(empty));
    EXPECT_TRUE(state.FirstRestore);
    TWindowPos real{0, 0, 500, 0, 0};
    EXPECT_TRUE(state.WindowPosChanging(real));
    EXPECT_EQ(real.Cx, 300);
}
