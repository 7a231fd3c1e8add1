#pragma once
// The extension a file made from an outside name (a URL, a cache key) may
// carry.
#include <string>
#include <string_view>

namespace torvane {

// The extension of the name's last segment (after the last "/", "\" or ":"),
// dot included, when it is 1 to 8 ASCII letters or digits; empty otherwise,
// so an outside name never brings a path or odd characters into a file name.
std::string SafeExtension(std::string_view name);

} // namespace torvane
