#include "community/core/PostPage.h"

#include "community/core/hvForumThreads.h"
#include "community/core/uThreadFormatting.h"
#include "utils/CombiningMarks.h"

namespace torvane {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first MaxBytes of Text at most, ending between characters and outside
// any tag; Cut says whether anything was left out.
std::string_view Beginning(std::string_view text, std::size_t maxBytes, bool& cut) {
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
    return text;
}

} // namespace

TPostPage BoundPostPage(const ThvThread& thread, const std::string& searchText, const TRichTextLimits& limits) {
    bool cut = false;
    ThvThread read;
    read.SetBody(std::string(Beginning(thread.Body(), kMaxPostBytesRead, cut)));
    read.SetShowSignature(thread.ShowSignature());
    read.SetSignature(std::string(Beginning(thread.Signature(), kMaxPostBytesRead, cut)));
    TBoundedRichText bounded = BoundRichText(FormatThreadHtml(read, searchText), limits);
    TPostPage page{std::move(bounded.Html), cut || bounded.OverBudget};
    if (page.Cut)
        page.Html.append("<p><i>").append(kPostCutNotice).append("</i></p>");
    return page;
}

std::string PostHeaderText(std::string_view text) {
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size(); ++chars) {
        if (chars == kMaxPostHeaderChars)
            return std::string(text.substr(0, end)) + "...";
        end += Utf8CharacterLength(text, end);
    }
    return std::string(text);
}

} // namespace torvane
