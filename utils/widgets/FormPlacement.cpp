/*
 * Computes window rectangles from plain numbers and tracks maximizing, minimizing and restoring
 * without touching a window. NearestMonitor picks the monitor whose work area a caller can pass to
 * ClampToWorkArea or MaximizedBounds. SysCommand records the state and arms RestorePending, which
 * WindowPosChanging then uses up, so a command must be reported before the position change that
 * follows it.
 */
#include "FormPlacement.h"

#include <algorithm>
#include <limits>

namespace torvane {

TBounds ClampToWorkArea(TBounds saved, const TRect& w) {
    if (saved.Top < w.Top)
        saved.Top = w.Top;
    if (saved.Left < w.Left)
        saved.Left = w.Left;
    // Pulling the bottom edge in can push the top edge out again, hence the second test. With a
    // work area from 0 to 1000, Top 300 and Height 1200 give Top -200, then Top 0 and Height 1000.
    if (saved.Top + saved.Height > w.Bottom)
        saved.Top = w.Bottom - saved.Height;
    if (saved.Top < w.Top) { // taller than the work area
        saved.Top = w.Top;
        saved.Height = w.Bottom - w.Top;
    }
    if (saved.Left + saved.Width > w.Right)
        saved.Left = w.Right - saved.Width;
    if (saved.Left < w.Left) { // wider than the work area
        saved.Left = w.Left;
        saved.Width = w.Right - w.Left;
    }
    return saved;
}

TBounds MaximizedBounds(const TRect& w) { return {w.Left - 4, w.Top - 4, w.Right - w.Left + 8, w.Bottom - w.Top + 8}; }

namespace {

std::int64_t IntersectionArea(const TRect& a, const TRect& b) {
    // Widened to 64 bits before subtracting, so edges far apart cannot overflow int.
    const std::int64_t width = std::int64_t(std::min(a.Right, b.Right)) - std::max(a.Left, b.Left);
    const std::int64_t height = std::int64_t(std::min(a.Bottom, b.Bottom)) - std::max(a.Top, b.Top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Squared distance between two rectangles (0 when they touch or overlap).
std::int64_t DistanceSquared(const TRect& a, const TRect& b) {
    auto gap = [](int lowA, int highA, int lowB, int highB) -> std::int64_t {
        if (highA < lowB)
            return std::int64_t(lowB) - highA;
        if (highB < lowA)
            return std::int64_t(lowA) - highB;
        return 0;
    };
    // A gap of 30 across and 40 down gives 2500; distances are only compared, so no root is taken.
    const std::int64_t dx = gap(a.Left, a.Right, b.Left, b.Right);
    const std::int64_t dy = gap(a.Top, a.Bottom, b.Top, b.Bottom);
    return dx * dx + dy * dy;
}

} // namespace

std::optional<std::size_t> NearestMonitor(const TRect& rect, const std::vector<TMonitorInfo>& monitors) {
    if (monitors.empty())
        return std::nullopt;
    std::size_t best = 0;
    std::int64_t bestArea = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::int64_t area = IntersectionArea(rect, monitors[i].Monitor);
        // Strictly greater, so of equal areas the lower index wins.
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    if (bestArea > 0)
        return best;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::int64_t distance = DistanceSquared(rect, monitors[i].Monitor);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void TFormPlacementState::SysCommand(std::uint32_t command, const TBounds& normalBounds) {
    switch (command & 0xFFF0) {
    case SC_RESTORE:
        // Must be tested before WindowMaximized is cleared below. Restoring a minimized window
        // only ends the minimizing: one that was maximized stays so, and nothing is armed.
        if (!WindowMinimized && WindowMaximized)
            RestorePending = true;
        if (!WindowMinimized)
            WindowMaximized = false;
        WindowMinimized = false;
        break;
    case SC_MAXIMIZE:
        WindowMaximized = true;
        WindowMinimized = false;
        Saved = normalBounds;
        break;
    case SC_MINIMIZE:
        WindowMinimized = true;
        break;
    default:
        break;
    }
}

bool TFormPlacementState::WindowPosChanging(TWindowPos& pos) {
    // An all-zero position is passed over without using up the pending restore.
    if ((pos.X == 0 && pos.Y == 0 && pos.Cx == 0 && pos.Cy == 0) || !RestorePending || WindowMaximized || !FirstRestore)
        return false;
    RestorePending = false;
    FirstRestore = false;
    pos.X = Saved.Left;
    pos.Y = Saved.Top;
    pos.Cx = Saved.Width;
    pos.Cy = Saved.Height;
    // Of the incoming flags only SWP_NOSIZE is kept.
    pos.Flags = (pos.Flags & SWP_NOSIZE) | SWP_FRAMECHANGED;
    return true;
}

} // namespace torvane
