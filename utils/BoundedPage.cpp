#include "utils/BoundedPage.h"

namespace torvane {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest character reference a page may hold ("&#1114111;") with room
// to spare: an "&" further back without its ";" is no reference cut short.
constexpr std::size_t kLongestReference = 32;

} // namespace

std::string_view RichTextBeginning(std::string_view text, std::size_t maxBytes, bool& cut) {
    if (text.size() <= maxBytes)
        return text;
    cut = true;
    std::size_t end = maxBytes;
    while (end > 0 && IsContinuationByte(text[end]))
        --end;
    text = text.substr(0, end);
    // A tag cut in two would show as text.
    const std::size_t open = text.rfind('<');
    const std::size_t close = text.rfind('>');
    if (open != std::string_view::npos && (close == std::string_view::npos || close < open))
        text = text.substr(0, open);
    const std::size_t reference = text.rfind('&');
    if (reference != std::string_view::npos && text.size() - reference <= kLongestReference &&
        text.find(';', reference) == std::string_view::npos)
        text = text.substr(0, reference);
    return text;
}

TBoundedPage BoundPage(std::string_view html, const TRichTextLimits& limits, std::size_t maxBytesRead,
                       const TPageSheets& withSheets) {
    bool cut = false;
    const std::string_view beginning = RichTextBeginning(html, maxBytesRead, cut);
    const TBoundedRichText bounded =
        withSheets ? BoundRichText(withSheets(beginning), limits) : BoundRichText(beginning, limits);
    TBoundedPage page{bounded.Html, cut || bounded.OverBudget};
    if (page.Cut)
        page.Html.append("<p><i>").append(kPageCutNotice).append("</i></p>");
    return page;
}

} // namespace torvane
