/*
 * Cuts a name down to its last segment and returns what follows the last dot there if it passes
 * the checks: "x/pic.tar.gz" gives ".gz", while "a.b/c" and "pic.png?w=5" give an empty string.
 */
#include "utils/SafeExtension.h"

namespace torvane {

std::string SafeExtension(std::string_view name) {
    const std::size_t segmentStart = name.find_last_of("/\\:");
    const std::string_view segment = segmentStart == std::string_view::npos ? name : name.substr(segmentStart + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string_view::npos)
        return std::string();
    const std::string_view extension = segment.substr(dot + 1);
    if (extension.empty() || extension.size() > 8)
        return std::string();
    // Plain ranges do not depend on the locale, as std::isalnum would.
    for (char c : extension)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return std::string();
    return "." + std::string(extension);
}

} // namespace torvane
