// The display and editing rules of forum posts on arbitrary bodies: byte 0
// gives the length of a search text (up to 15 bytes) that follows it, the
// rest is the post's body. The highlight, quote and stamp steps run in the
// order the post view runs them, then the editor's rules on the same body.
//
// A step must return, or raise EConvertError where the rules say so (a stamp
// date or a character reference that cannot be read). Quote tables nest no
// deeper than three tables a quote up to kMaxQuoteDepth. Anything else (a
// crash, a sanitizer report, a deeper nesting, a time-out) is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "community/core/uPostEditing.h"
#include "community/core/uThreadFormatting.h"
#include "utils/SystemErrors.h"

using namespace torvane;

namespace {

std::size_t TableDepth(const std::string& html) {
    std::size_t depth = 0, deepest = 0;
    for (std::size_t at = 0; (at = html.find("table", at)) != std::string::npos; at += 5) {
        if (at >= 1 && html[at - 1] == '<')
            deepest = std::max(deepest, ++depth);
        else if (at >= 2 && html.compare(at - 2, 2, "</") == 0 && depth > 0)
            --depth;
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t searchLength = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string search(reinterpret_cast<const char*>(data + 1), searchLength);
    const std::string body(reinterpret_cast<const char*>(data + 1 + searchLength), size - 1 - searchLength);

    // The body's own tables, which the quote step leaves as they are.
    const std::size_t own = TableDepth(body) + TableDepth(search) * body.size();
    const std::string quoted = ConvertQuotes(HighlightSearchText(body, search));
    if (own == 0 && TableDepth(quoted) > 3 * kMaxQuoteDepth) {
        std::fprintf(stderr, "finding: quote tables nest %zu deep\n", TableDepth(quoted));
        std::abort();
    }
    try {
        ConvertEditStamps(quoted);
    } catch (const EConvertError&) {
    }
    StripPostMarkup(body);
    try {
        PostBodyToEditText(body);
    } catch (const EConvertError&) {
    }
    EditTextToPostBody(body);
    return 0;
}
