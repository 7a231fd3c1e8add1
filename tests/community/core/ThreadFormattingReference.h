#pragma once
// The display rules of forum posts (and the stripping of the editing rules)
// done literally, step by step: every
// search starts again from the start or from the stated position of the text
// as it stands after the last change. Slow on long posts; the tests compare
// the program's one-pass rules with these.
#include <string>

#include "community/core/PostDateFormat.h"

namespace torvane::test::literal {

std::string ResolveSmileyImages(std::string text, const std::string& siteAddress);
std::string ResolveRelativeImages(std::string text, const std::string& siteAddress);
std::string HighlightSearchText(std::string text, const std::string& searchText);
std::string QuoteToTable(const std::string& block);
std::string ConvertQuotes(std::string text);
// Raises EConvertError as the program does; never use it on a post whose
// editor ids hold stamp markers (it would not end).
std::string ConvertEditStamps(std::string text, const TPostDateFormat& format);
// The first Opening with everything up to the first Closing after it
// removed, again and again, as the editing rules strip stamps and
// signatures.
std::string RemovePairs(std::string text, const std::string& opening, const std::string& closing);
// The body as FormatThreadHtml puts it into the page.
std::string FormatBody(const std::string& body, const std::string& searchText, const std::string& siteAddress,
                       const TPostDateFormat& format);

} // namespace torvane::test::literal
