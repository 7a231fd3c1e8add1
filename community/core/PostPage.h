#pragma once
// What the post view shows of one post: its page (FormatThreadHtml) within
// the layout budget of untrusted rich text (BoundRichText). A post comes
// from a content server and may be as large as a remote call's frame, far
// more than the budget ever lets through, so only the beginning of its body
// and signature is read (kMaxPostBytesRead each, PostTextBeginning, which the
// post editor reads a post with too); a page cut there or at the budget ends
// with kPostCutNotice. Its header lines are forum labels (ForumLabels.h).
#include <cstddef>
#include <string>
#include <string_view>

#include "utils/BoundedRichText.h"

namespace torvane {

class ThvThread;

// Bytes of a body, and of a signature, formatted and bounded: about three
// times what the layout budget shows of plain text.
inline constexpr std::size_t kMaxPostBytesRead = std::size_t(1) << 20;
inline constexpr const char* kPostCutNotice = "This post is too long to be shown in full.";

struct TPostPage {
    std::string Html;
    // Part of the post is not shown; Html ends with the notice.
    bool Cut = false;
};

// The post's page for the view. Raises what FormatThreadHtml raises.
TPostPage BoundPostPage(const ThvThread& thread, const std::string& searchText, const TRichTextLimits& limits = {});

// The first MaxBytes of a post's text (its body, signature or subject) at
// most, ending between characters, outside any tag and before a character
// reference cut short (the editing rules refuse one); Cut is set when
// anything was left out.
std::string_view PostTextBeginning(std::string_view text, std::size_t maxBytes, bool& cut);

} // namespace torvane
