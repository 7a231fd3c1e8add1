#pragma once
// The display rules of forum posts: FormatThreadHtml turns one post into the
// HTML page the post view shows. Smiley and site-relative image paths are
// completed with the outside forum site's address (ForumWebSite.h), the
// search text is highlighted, quote blocks become nested tables, edit stamps
// become readable lines, and the author's signature follows under a rule.
//
// Each step works on the whole text in one pass and gives the same text as
// repeating its search from the start after every change would, except that
// an edit stamp line is never read again for markers (an editor id that holds
// stamp markers cannot make the conversion run on forever).
#include <cstddef>
#include <string>

#include "platform/SysUtils.h"

namespace torvane {

class ThvThread;

inline constexpr const char* kHighlightOpen = "<b><font color=\"#0000FF\">";
inline constexpr const char* kHighlightClose = "</font></b>";
inline constexpr const char* kSignatureRule = "<br>________________<br>";
// Quote tables nested deeper than this are flattened into the innermost
// one: each level of nested tables multiplies the viewer's layout time.
inline constexpr std::size_t kMaxQuoteDepth = 2;

// The whole page of the post. A body whose edit stamp has a date that is no
// number shows as plain text. Raises EConfigError when the forum site's
// address is not configured.
std::string FormatThreadHtml(const ThvThread& Thread, const std::string& SearchText);

// "<IMG src=\"smileys/" (letters in any case) gains the site's address and
// "/" after its opening quote; the text keeps its own letter case.
std::string ResolveSmileyImages(const std::string& Text);
// "<IMG src=\"/" (letters in any case) gains the site's address after its
// opening quote.
std::string ResolveRelativeImages(const std::string& Text);
// Every occurrence of the whole search text, found without regard to case
// and never overlapping, between kHighlightOpen and kHighlightClose. Matches
// inside tags and markers are wrapped all the same.
std::string HighlightSearchText(const std::string& Text, const std::string& SearchText);
// "[QUOTE=name]text[/QUOTE]" blocks as quote tables: the first opening marker
// with the first closing marker after it, again and again, so nested quotes
// become nested tables, down to kMaxQuoteDepth tables; a deeper quote keeps
// its name line and text inside the innermost table. An opening marker
// without a closing one after it ends the conversion.
std::string ConvertQuotes(const std::string& Text);
// One block from "[QUOTE=" to "[/QUOTE]" as a quote table.
std::string QuoteToTable(const std::string& Block);
// "<edited>...</edited>" stamps as "<br><br>Edited by <id> on <date> at
// <time>" (or "<br><br>Edited on ..." without an id). The id and date are
// the texts between the first "<editID>"/"</editID>" and
// "<editDate>"/"</editDate>" of the text, so a stamp without its own id takes
// a later stamp's. The date is the server's date-time in days, written with
// "."; a text that is no such number raises EConvertError.
std::string ConvertEditStamps(const std::string& Text);
// The server's time (8 hours behind UTC) as local time: plus 8 hours, minus
// the local zone's standard offset in whole hours (half hours cut off,
// daylight saving not applied).
TDateTime ServerToLocalTime(TDateTime DateTime);
// The local zone's standard offset as minutes behind UTC (from tzdata).
int LocalStandardBiasMinutes();

// The font of the page: "Calibri" at size 2 on current systems ("Verdana" at
// size 1 on old ones).
std::string GetPostFontFace();
int GetPostFontSize();

} // namespace torvane
