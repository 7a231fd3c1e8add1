#pragma once
// What the post view shows of one post: its page (FormatThreadHtml) within
// the layout budget of untrusted rich text (BoundRichText), and its header
// texts. A post comes from a content server and may be as large as a remote
// call's frame, far more than the budget ever lets through, so only the
// beginning of its body and signature is read (kMaxPostBytesRead each); a
// page cut there or at the budget ends with kPostCutNotice.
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
// Characters of a header line (the author, the posting date).
inline constexpr std::size_t kMaxPostHeaderChars = 200;

struct TPostPage {
    std::string Html;
    // Part of the post is not shown; Html ends with the notice.
    bool Cut = false;
};

// The post's page for the view. Raises what FormatThreadHtml raises.
TPostPage BoundPostPage(const ThvThread& thread, const std::string& searchText, const TRichTextLimits& limits = {});

// Text for a header line: at most kMaxPostHeaderChars characters, cut
// between characters and marked with "...".
std::string PostHeaderText(std::string_view text);

} // namespace torvane
