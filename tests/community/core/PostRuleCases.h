#pragma once
// What the tests of the post rules share: the rows of their tables of cases
// and a measure of the quote tables in a page.
#include <algorithm>
#include <cstddef>
#include <string>

namespace torvane::test {

// A text and what a rule makes of it.
struct TCase {
    std::string Text;
    std::string Expected;
};

// The deepest nesting of HTML tables in a page; a closing tag with no table
// open is passed over.
inline std::size_t TableDepth(const std::string& html) {
    std::size_t depth = 0, deepest = 0;
    for (std::size_t at = 0; (at = html.find("table", at)) != std::string::npos; at += 5) {
        if (at >= 1 && html[at - 1] == '<')
            deepest = std::max(deepest, ++depth);
        else if (at >= 2 && html.compare(at - 2, 2, "</") == 0 && depth > 0)
            --depth;
    }
    return deepest;
}

} // namespace torvane::test
