#pragma once
// A page from outside (a home page, the news of an update) as a view shows
// it: only its beginning is read, and that is bounded as every untrusted
// rich text is (BoundRichText). A page may be as large as what brought it
// (a download, a remote call's frame), far more than the layout budget ever
// lets through; a page cut before the bound or by it ends with
// kPageCutNotice.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "utils/BoundedRichText.h"

namespace torvane {

// The bytes of a page read: about three times what the layout budget shows
// of plain text.
inline constexpr std::size_t kMaxPageBytesRead = std::size_t(1) << 20;
inline constexpr const char* kPageCutNotice = "This page is too long to be shown in full.";

// The first MaxBytes of an HTML text at most, ending between characters,
// outside any tag and before a character reference cut short; Cut is set
// when anything was left out.
std::string_view RichTextBeginning(std::string_view text, std::size_t maxBytes, bool& cut);

struct TBoundedPage {
    std::string Html;
    // Part of the page is not shown; Html ends with the notice.
    bool Cut = false;
};

// What a page's text becomes before it is bounded (the beginning read is
// given): a page with a folder of its own takes its style sheets into its
// text here, so that they are bounded with it.
using TPageSheets = std::function<std::string(std::string_view beginning)>;

TBoundedPage BoundPage(std::string_view html, const TRichTextLimits& limits = {},
                       std::size_t maxBytesRead = kMaxPageBytesRead, const TPageSheets& withSheets = {});

} // namespace torvane
