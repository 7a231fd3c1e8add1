/*
 * Both replacements run one copying loop, ReplaceEach, and differ only in the search handed to it:
 * an exact find, or FindText, which ignores ASCII case. The loop searches the source text and
 * builds the result apart from it, so positions stay valid whatever the replacement's length.
 * Nothing is kept between calls.
 */
#include "uPostMarkup.h"

#include <cstring>

namespace torvane::post_markup {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Does no bounds check: the caller must ensure that at + what.size() stays within text.
bool SameAt(std::string_view text, std::size_t at, std::string_view what) {
    for (std::size_t i = 0; i < what.size(); ++i)
        if (Lower(text[at + i]) != Lower(what[i]))
            return false;
    return true;
}

template <class Find>
std::string ReplaceEach(std::string_view text, std::string_view what, std::string_view with, Find find) {
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    // An empty What must stop here, since an exact find would match it at the same position
    // forever.
    for (std::size_t at; !what.empty() && (at = find(text, what, from)) != std::string_view::npos;) {
        result.append(text.substr(from, at - from));
        result.append(with);
        from = at + what.size();
    }
    result.append(text.substr(from));
    return result;
}

} // namespace

std::size_t FindText(std::string_view Text, std::string_view What, std::size_t From) {
    // The size test comes before the subtraction, which would otherwise wrap around.
    if (What.empty() || Text.size() < What.size() || From > Text.size() - What.size())
        return std::string_view::npos;
    const std::size_t last = Text.size() - What.size();
    // The next position of each case of the first letter, found by memchr and
    // moved on only past a candidate that failed.
    auto next = [&](char c, std::size_t from) -> std::size_t {
        if (from > last)
            return std::string_view::npos;
        const void* hit = std::memchr(Text.data() + from, c, last - from + 1);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - Text.data()) : std::string_view::npos;
    };
    const char lower = Lower(What[0]);
    const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
    std::size_t atLower = next(lower, From);
    // A first character without case is searched once; npos, the largest value, then loses every
    // comparison below.
    std::size_t atUpper = upper != lower ? next(upper, From) : std::string_view::npos;
    for (;;) {
        const std::size_t at = atLower < atUpper ? atLower : atUpper;
        if (at == std::string_view::npos)
            return at;
        if (SameAt(Text, at + 1, What.substr(1)))
            return at;
        // Only the failed candidate advances. For "ba" in "xBoBa", "B" at 1 fails on "o", then "B"
        // at 3 matches.
        if (at == atLower)
            atLower = next(lower, at + 1);
        else
            atUpper = next(upper, at + 1);
    }
}

std::string ReplaceAll(std::string_view Text, std::string_view What, std::string_view With) {
    return ReplaceEach(Text, What, With, [](std::string_view text, std::string_view what, std::size_t from) {
        return text.find(what, from);
    });
}

std::string ReplaceAllText(std::string_view Text, std::string_view What, std::string_view With) {
    return ReplaceEach(Text, What, With, FindText);
}

} // namespace torvane::post_markup
