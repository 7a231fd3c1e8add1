#pragma once
// The commands of the main window: name, caption, shortcut, image and bar
// category of every action of its two action lists (the main list and the
// sales list). The main window creates one QAction per row, with the row's
// name as object name, so ribbon, menus, links and shortcuts share it.
#include <string_view>
#include <vector>

namespace torvane {

struct TMainActionInfo {
    std::string_view Name;     // "PrintAction"
    std::string_view Caption;  // "&Print"; "&" marks the accelerator
    std::string_view Shortcut; // portable key text ("Ctrl+P"); empty: none
    int ImageIndex = -1;       // index into the main window's image lists
    std::string_view Category; // bar category ("File", "Edit", ...)
    bool Sales = false;        // belongs to the sales action list
};

// Every command, main list first, in table order.
const std::vector<TMainActionInfo>& MainActionTable();
// The row of that name (exact), else null.
const TMainActionInfo* FindMainActionInfo(std::string_view name);

// The portable key text as a shortcut value of the original platform
// (Ctrl = 16384, Shift = 8192, Alt = 32768, plus the virtual key code);
// 0 for none.
int ShortcutValue(std::string_view shortcut);

} // namespace torvane
