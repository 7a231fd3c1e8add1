/*
 * Turns one post into a bounded HTML page: the body and signature are shortened first, the
 * shortened copy is formatted, and the formatted result is bounded once more by the layout limits.
 */
#include "community/core/PostPage.h"

#include "community/core/hvForumThreads.h"
#include "community/core/uThreadFormatting.h"
#include "utils/BoundedPage.h"

namespace torvane {

std::string_view PostTextBeginning(std::string_view text, std::size_t maxBytes, bool& cut) {
    return RichTextBeginning(text, maxBytes, cut);
}

TPostPage BoundPostPage(const ThvThread& thread, const std::string& searchText, const TRichTextLimits& limits) {
    bool cut = false;
    // Only body, signature and its flag are filled in; author, subject, dates and ids keep their
    // empty defaults.
    ThvThread read;
    read.SetBody(std::string(PostTextBeginning(thread.Body(), kMaxPostBytesRead, cut)));
    read.SetShowSignature(thread.ShowSignature());
    read.SetSignature(std::string(PostTextBeginning(thread.Signature(), kMaxPostBytesRead, cut)));
    TBoundedRichText bounded = BoundRichText(FormatThreadHtml(read, searchText), limits);
    TPostPage page{std::move(bounded.Html), cut || bounded.OverBudget};
    // Appended after bounding, so the notice does not count against the limits.
    if (page.Cut)
        page.Html.append("<p><i>").append(kPostCutNotice).append("</i></p>");
    return page;
}

} // namespace torvane
