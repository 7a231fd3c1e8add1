#pragma once
// The main window's messages that the application core posts itself
// (TMainWindowServices::PostMessage); the main window's other messages are
// declared beside it (app/shell/fMain.h).
namespace torvane {

// The server could not be reached: the main window offers to work offline.
inline constexpr int WM_OFFLINE = 0x807;

} // namespace torvane
