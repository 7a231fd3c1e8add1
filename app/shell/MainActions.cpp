/*
 * Adds up the modifier values at the front of a key text, then the code of the one key that
 * remains.
 */
#include "MainActions.h"

#include <map>
#include <string>

namespace torvane {

int ShortcutValue(std::string_view shortcut) {
    static const std::map<std::string, int> keys = {
        {"Del", 46}, {"Left", 37}, {"Right", 39}, {"Home", 36}, {"F4", 115}, {"F5", 116}, {"F10", 121},
    };
    if (shortcut.empty())
        return 0;
    int value = 0;
    std::string rest(shortcut);
    const std::pair<std::string, int> modifiers[] = {{"Ctrl+", 16384}, {"Shift+", 8192}, {"Alt+", 32768}};
    // Passes repeat until none strips a prefix, so the order is free: "Shift+Ctrl+F5" gives 8192 +
    // 16384 + 116 = 24692.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : modifiers)
            if (rest.rfind(prefix, 0) == 0) {
                value += bit;
                rest.erase(0, prefix.size());
                found = true;
            }
    }
    if (rest.size() == 1)
        return value + static_cast<unsigned char>(rest[0]);
    const auto key = keys.find(rest);
    // An unknown key drops the modifiers too: "Ctrl+F1" gives 0.
    return key == keys.end() ? 0 : value + key->second;
}

} // namespace torvane
