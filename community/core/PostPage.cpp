#include "community/core/PostPage.h"

#include "community/core/hvForumThreads.h"
#include "community/core/uThreadFormatting.h"

namespace torvane {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest character reference the forum writes ("&#1114111;") with room
// to spare: an "&" further back without its ";" is no reference cut short.
constexpr std::size_t kLongestReference = 32;

} // namespace

std::string_view PostTextBeginning(std::string_view text, std::size_t maxBytes, bool& cut) {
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

TPostPage BoundPostPage(const ThvThread& thread, const std::string& searchText, const TRichTextLimits& limits) {
    bool cut = false;
    ThvThread read;
    read.SetBody(std::string(PostTextBeginning(thread.Body(), kMaxPostBytesRead, cut)));
    read.SetShowSignature(thread.ShowSignature());
    read.SetSignature(std::string(PostTextBeginning(thread.Signature(), kMaxPostBytesRead, cut)));
    TBoundedRichText bounded = BoundRichText(FormatThreadHtml(read, searchText), limits);
    TPostPage page{std::move(bounded.Html), cut || bounded.OverBudget};
    if (page.Cut)
        page.Html.append("<p><i>").append(kPostCutNotice).append("</i></p>");
    return page;
}

} // namespace torvane
