#pragma once
// The arithmetic of the form position saver, free of any window system: the
// work-area clamp, the bounds of a maximized restore, the choice of the
// nearest monitor and the small state machine that follows maximizing,
// minimizing and restoring so that the first restore after a maximized start
// brings the window back to its saved normal bounds.
#include <cstdint>
#include <optional>
#include <vector>

namespace torvane {

// A rectangle as left, top, right and bottom edges (right and bottom outside).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// A window's normal bounds: position of its top-left corner and its size.
struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TRect Rect() const { return {Left, Top, Left + Width, Top + Height}; }
    bool operator==(const TBounds&) const = default;
};

// One monitor: its whole area and its work area (without task bars and docks).
struct TMonitorInfo {
    TRect Monitor;
    TRect WorkArea;
};

// Moves the bounds into the work area: top and left edges first, then the
// bottom and right ones; a window taller or wider than the work area gets the
// work area's height or width and is placed at its top or left edge.
TBounds ClampToWorkArea(TBounds saved, const TRect& workArea);

// The bounds a maximized window is given before it is maximized: the work
// area grown by 4 pixels on each side.
TBounds MaximizedBounds(const TRect& workArea);

// Index of the monitor nearest the rectangle: the one sharing the largest area
// with it, else the one at the smallest distance. Empty for no monitors.
std::optional<std::size_t> NearestMonitor(const TRect& rect, const std::vector<TMonitorInfo>& monitors);

// System commands, with the command part of their numbers.
inline constexpr std::uint32_t SC_MINIMIZE = 0xF020;
inline constexpr std::uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr std::uint32_t SC_RESTORE = 0xF120;

inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_FRAMECHANGED = 0x0020;

// A window's coming position and size as the window system announces it.
struct TWindowPos {
    int X = 0;
    int Y = 0;
    int Cx = 0;
    int Cy = 0;
    std::uint32_t Flags = 0;
};

// The saver's saved bounds and its view of the window's state.
struct TFormPlacementState {
    TBounds Saved;
    bool SavedMaximized = false;
    bool WindowMaximized = false;
    bool WindowMinimized = false;
    bool FirstRestore = true;
    bool RestorePending = false;

    // Follows a system command (the low four bits of the command are
    // ignored). `normalBounds` are the window's bounds just before the
    // command; a maximize takes them as the saved bounds.
    void SysCommand(std::uint32_t command, const TBounds& normalBounds);

    // Replaces the coming position by the saved bounds on the first restore
    // from the maximized state, once in the state's life. True when replaced.
    bool WindowPosChanging(TWindowPos& pos);
};

} // namespace torvane
