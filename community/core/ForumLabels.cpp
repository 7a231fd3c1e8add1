/*
 * Cuts by whole characters, not bytes, so "..." never follows half a character.
 */
#include "community/core/ForumLabels.h"

#include "utils/CombiningMarks.h"

namespace torvane {

std::string ForumLabelText(std::string_view text) {
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size(); ++chars) {
        // Reached only with bytes left over, so exactly 200 characters come back whole, without
        // dots.
        if (chars == kMaxForumLabelChars)
            return std::string(text.substr(0, end)) + "...";
        end += Utf8CharacterLength(text, end);
    }
    return std::string(text);
}

} // namespace torvane
