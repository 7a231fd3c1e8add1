#pragma once
// The portable key text of a command's shortcut ("Ctrl+P") as a shortcut
// value of the original platform (Ctrl = 16384, Shift = 8192, Alt = 32768,
// plus the virtual key code), as stored settings and web pages name them; 0
// for none. The commands themselves are contributed (app/shell/Modules.h).
#include <string_view>

namespace torvane {

int ShortcutValue(std::string_view shortcut);

} // namespace torvane
