#include "uThreadFormatting.h"

#include <time.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "community/core/ForumWebSite.h"
#include "community/core/PostDateFormat.h"
#include "community/core/hvForumThreads.h"
#include "community/core/uPostEditing.h"
#include "community/core/uPostMarkup.h"
#include "utils/SystemErrors.h"
#include "utils/XObjects.h"
#include "utils/kbxMiscFuncs.h"
#include "utils/kbxStringFuncs.h"

namespace torvane {

namespace {

using post_markup::FindText;

constexpr std::string_view kSmileyImage = "<IMG src=\"smileys/";
constexpr std::string_view kRelativeImage = "<IMG src=\"/";
// Where an image tag's path starts: just after "<IMG src=\"".
constexpr std::size_t kImagePathOffset = 10;

constexpr std::string_view kQuoteOpen = "[QUOTE=";
constexpr std::string_view kQuoteClose = "[/QUOTE]";

// The quote table around the name and the quoted text.
constexpr std::string_view kQuoteHead = "<P><table width=\"95%\" border=\"0\" align=\"center\" cellpadding=\"0\" "
                                        "cellspacing=\"0\"><tr><td><font size=\"1\" face=\"verdana\"><b>";
constexpr std::string_view kQuoteMiddle =
    " wrote:</b>"
    "   <table width=\"100%\" border=\"0\" cellpadding=\"1\" cellspacing=\"0\" bgcolor=\"#999999\">"
    "    <tr>"
    "    <td><table width=\"100%\" border=\"0\" cellpadding=\"2\" cellspacing=\"0\" bgcolor=\"#FFFFFF\">"
    "      <tr>"
    "       <td><font size=\"1\" face=\"verdana\">";
constexpr std::string_view kQuoteTail = "</font></td>"
                                        "      </tr>"
                                        "     </table></font></td> "
                                        "   </tr>"
                                        "  </table></td>"
                                        "</tr>"
                                        "</table> </P>";
// A quote nested deeper than kMaxQuoteDepth: its name line and text inside
// the innermost table shown, without tables of its own.
constexpr std::string_view kFlatQuoteHead = "<br><b>";
constexpr std::string_view kFlatQuoteMiddle = " wrote:</b><br>";
constexpr std::string_view kFlatQuoteTail = "<br>";

constexpr std::string_view kEdited = "<edited>";
constexpr std::string_view kEditedEnd = "</edited>";
constexpr std::string_view kEditId = "<editID>";
constexpr std::string_view kEditIdEnd = "</editID>";
constexpr std::string_view kEditDate = "<editDate>";
constexpr std::string_view kEditDateEnd = "</editDate>";

bool StartsAt(std::string_view text, std::size_t at, std::string_view what) {
    return text.size() - at >= what.size() && text.compare(at, what.size(), what) == 0;
}

// Inserts Insert at Offset into every tag that starts with Tag (any letter
// case). Every match starts with "<" and the address holds none, so no match
// can begin inside inserted text or inside an earlier match: one pass over
// the text finds what searching the changed text again would.
std::string InsertIntoImageTags(const std::string& text, std::string_view tag, const std::string& insert) {
    std::vector<std::size_t> tags;
    for (std::size_t at = 0; (at = FindText(text, tag, at)) != std::string::npos; at += kImagePathOffset)
        tags.push_back(at);
    if (tags.empty())
        return text;
    std::string result;
    result.reserve(text.size() + tags.size() * insert.size());
    std::size_t from = 0;
    for (const std::size_t at : tags) {
        result.append(text, from, at + kImagePathOffset - from);
        result += insert;
        from = at + kImagePathOffset;
    }
    result.append(text, from, std::string::npos);
    return result;
}

// ---- edit stamps ------------------------------------------------------------------

// A stamp already converted: the original text from Start to End gave way to
// Line.
struct TStampRegion {
    std::size_t Start;
    std::size_t End;
    std::string Line;
};

// The positions of one marker in the original text, read in order while the
// conversion removes stamps: a marker inside a converted stamp is gone.
class TMarkerPositions {
public:
    std::vector<std::size_t> At;

    // The first marker still in the text at or after Minimum. Minimum never
    // decreases from one call to the next.
    std::optional<std::size_t> First(const std::vector<TStampRegion>& regions, std::size_t minimum = 0) {
        for (; next_ < At.size(); ++next_) {
            const std::size_t at = At[next_];
            while (region_ < regions.size() && regions[region_].End <= at)
                ++region_;
            const bool removed = region_ < regions.size() && regions[region_].Start <= at;
            if (!removed && at >= minimum)
                return at;
        }
        return std::nullopt;
    }

private:
    std::size_t next_ = 0;
    std::size_t region_ = 0;
};

// The text as it now stands between two original positions that are not
// inside a converted stamp: stamps in between read as their lines.
std::string TextBetween(const std::string& text, const std::vector<TStampRegion>& regions, std::size_t from,
                        std::size_t to) {
    const auto first = std::lower_bound(regions.begin(), regions.end(), from,
                                        [](const TStampRegion& r, std::size_t at) { return r.Start < at; });
    std::size_t size = to - from;
    for (auto region = first; region != regions.end() && region->Start < to; ++region)
        size += region->Line.size() - (region->End - region->Start);
    std::string result;
    result.reserve(size);
    for (auto region = first; region != regions.end() && region->Start < to; ++region) {
        result.append(text, from, region->Start - from);
        result += region->Line;
        from = region->End;
    }
    result.append(text, from, to - from);
    return result;
}

// The text between an opening and a closing marker (empty when the closing
// one is missing or stands before the opening one).
std::string MarkedText(const std::string& text, const std::vector<TStampRegion>& regions, TMarkerPositions& opening,
                       std::size_t openingLength, TMarkerPositions& closing) {
    const std::optional<std::size_t> open = opening.First(regions);
    if (!open)
        return std::string();
    const std::optional<std::size_t> close = closing.First(regions);
    if (!close || *close < *open + openingLength)
        return std::string();
    return TextBetween(text, regions, *open + openingLength, *close);
}

// The server's date-time of a stamp: days as a decimal number with ".".
TDateTime StampDays(const std::string& text) {
    try {
        return XTextToFloat(text);
    } catch (const ERangeError&) {
        throw EConvertError(Format("'%s' is not a valid floating point value", text.c_str()));
    }
}

// "mmm/d/yyyy" and "h:nnam/pm" with the locale's month names and separators.
std::string StampLine(const std::string& id, TDateTime local, const TPostDateFormat& format) {
    const TDecodedDateTime d = DecodeDateTime(local);
    const std::string date = format.ShortMonthNames[static_cast<std::size_t>(d.month - 1)] + format.DateSeparator +
                             std::to_string(d.day) + format.DateSeparator + Format("%04d", d.year);
    const int hour = d.hour % 12 == 0 ? 12 : d.hour % 12;
    const std::string time =
        std::to_string(hour) + format.TimeSeparator + Format("%02d", d.minute) + (d.hour < 12 ? "am" : "pm");
    if (id.empty())
        return "<br><br>Edited on " + date + " at " + time;
    return "<br><br>Edited by " + id + " " + "on " + date + " at " + time;
}

} // namespace

// ---- images -------------------------------------------------------------------------

std::string ResolveSmileyImages(const std::string& Text) {
    return InsertIntoImageTags(Text, kSmileyImage, ForumWebSiteAddress() + "/");
}

std::string ResolveRelativeImages(const std::string& Text) {
    return InsertIntoImageTags(Text, kRelativeImage, ForumWebSiteAddress());
}

// ---- search hits ----------------------------------------------------------------------

std::string HighlightSearchText(const std::string& Text, const std::string& SearchText) {
    if (SearchText.empty())
        return Text;
    // The search goes on after each inserted closing tag, that is after the
    // match in the original text: matches never overlap and inserted tags are
    // never searched.
    std::vector<std::size_t> hits;
    for (std::size_t at = 0; (at = FindText(Text, SearchText, at)) != std::string::npos; at += SearchText.size())
        hits.push_back(at);
    if (hits.empty())
        return Text;
    const std::string_view open = kHighlightOpen;
    const std::string_view close = kHighlightClose;
    std::string result;
    result.reserve(Text.size() + hits.size() * (open.size() + close.size()));
    std::size_t from = 0;
    for (const std::size_t at : hits) {
        result.append(Text, from, at - from);
        result.append(open);
        result.append(Text, at, SearchText.size());
        result.append(close);
        from = at + SearchText.size();
    }
    result.append(Text, from, std::string::npos);
    return result;
}

// ---- quotes ----------------------------------------------------------------------------

std::string QuoteToTable(const std::string& Block) {
    const std::size_t start = std::min(Block.size(), kQuoteOpen.size());
    const std::size_t end = Block.size() >= start + kQuoteClose.size() ? Block.size() - kQuoteClose.size() : start;
    const std::string_view inner = std::string_view(Block).substr(start, end - start);
    const std::size_t nameEnd = inner.find(']');
    const std::string_view name = nameEnd == std::string_view::npos ? std::string_view() : inner.substr(0, nameEnd);
    const std::string_view quoted = nameEnd == std::string_view::npos ? inner : inner.substr(nameEnd + 1);
    std::string table;
    table.reserve(kQuoteHead.size() + kQuoteMiddle.size() + kQuoteTail.size() + inner.size());
    table.append(kQuoteHead).append(name).append(kQuoteMiddle).append(quoted).append(kQuoteTail);
    return table;
}

std::string ConvertQuotes(const std::string& Text) {
    // Each round takes the first opening marker and the first closing marker
    // after it, and gives the block's "[QUOTE=" to the table head, the first
    // "]" inside it to the middle and its "[/QUOTE]" to the tail. The table
    // parts hold no brackets, so the markers and the "]" of later rounds are
    // those of the original text, in their original order: the rounds are
    // worked out on marker positions first and the text is then built once.
    std::vector<std::size_t> openings;
    std::vector<std::size_t> closings;
    std::vector<std::size_t> nameEnds;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '[') {
            if (StartsAt(Text, i, kQuoteOpen))
                openings.push_back(i);
            else if (StartsAt(Text, i, kQuoteClose)) {
                closings.push_back(i);
                i += kQuoteClose.size() - 1; // its "]" ends a marker, not a name
            }
        } else if (Text[i] == ']') {
            nameEnds.push_back(i);
        }
    }
    if (openings.empty() || closings.empty())
        return Text;

    // What takes the place of an original marker or "]", and of which round.
    enum class TPart { Head, Middle, Tail };
    struct TEdit {
        std::size_t At;
        std::size_t Length;
        TPart Part;
        std::size_t Round;
        bool NameInHead = false; // no "]" before the closing marker
    };
    std::vector<TEdit> edits;
    // Which closings and name ends are still in the text: "next unused at or
    // after" links, shortened as they are followed.
    auto makeLinks = [](std::size_t count) {
        std::vector<std::size_t> links(count + 1);
        for (std::size_t i = 0; i <= count; ++i)
            links[i] = i;
        return links;
    };
    std::vector<std::size_t> closingLinks = makeLinks(closings.size());
    std::vector<std::size_t> nameLinks = makeLinks(nameEnds.size());
    auto unused = [](std::vector<std::size_t>& links, std::size_t i) {
        std::size_t root = i;
        while (links[root] != root)
            root = links[root];
        while (links[i] != root) {
            const std::size_t next = links[i];
            links[i] = root;
            i = next;
        }
        return root;
    };

    // Rounds take the openings in their order.
    std::size_t rounds = 0;
    for (const std::size_t open : openings) {
        const auto firstClosing = std::upper_bound(closings.begin(), closings.end(), open) - closings.begin();
        const std::size_t c = unused(closingLinks, static_cast<std::size_t>(firstClosing));
        if (c == closings.size())
            break; // no closing marker after the first opening one: done
        const std::size_t close = closings[c];
        closingLinks[c] = c + 1;
        const auto firstName =
            std::lower_bound(nameEnds.begin(), nameEnds.end(), open + kQuoteOpen.size()) - nameEnds.begin();
        const std::size_t n = unused(nameLinks, static_cast<std::size_t>(firstName));
        if (n < nameEnds.size() && nameEnds[n] < close) {
            nameLinks[n] = n + 1;
            edits.push_back({open, kQuoteOpen.size(), TPart::Head, rounds});
            edits.push_back({nameEnds[n], 1, TPart::Middle, rounds});
        } else {
            edits.push_back({open, kQuoteOpen.size(), TPart::Head, rounds, true});
        }
        edits.push_back({close, kQuoteClose.size(), TPart::Tail, rounds});
        ++rounds;
    }
    if (edits.empty())
        return Text;
    std::sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) { return a.At < b.At; });

    // The tables nest as the heads and tails follow each other in the text
    // (a tail closes the innermost table open), whichever round they came
    // from. Past kMaxQuoteDepth tables a quote is flattened: the layout of
    // nested tables grows many times over with every level.
    std::vector<bool> flatRounds(rounds, false);
    std::size_t depth = 0;
    auto pieces = [&](const TEdit& edit) -> std::pair<std::string_view, std::string_view> {
        switch (edit.Part) {
        case TPart::Head: {
            const bool flat = ++depth > kMaxQuoteDepth;
            flatRounds[edit.Round] = flat;
            const std::string_view middle = flat ? kFlatQuoteMiddle : kQuoteMiddle;
            return {flat ? kFlatQuoteHead : kQuoteHead, edit.NameInHead ? middle : std::string_view()};
        }
        case TPart::Middle:
            return {flatRounds[edit.Round] ? kFlatQuoteMiddle : kQuoteMiddle, {}};
        case TPart::Tail:
            break;
        }
        const bool flat = depth-- > kMaxQuoteDepth;
        return {flat ? kFlatQuoteTail : kQuoteTail, {}};
    };

    std::string result;
    result.reserve(Text.size() + edits.size() * kQuoteMiddle.size());
    std::size_t from = 0;
    for (const TEdit& edit : edits) {
        const auto [first, second] = pieces(edit);
        result.append(Text, from, edit.At - from);
        result.append(first).append(second);
        from = edit.At + edit.Length;
    }
    result.append(Text, from, std::string::npos);
    return result;
}

// ---- edit stamps ---------------------------------------------------------------------------

std::string ConvertEditStamps(const std::string& Text) {
    TMarkerPositions edited, editedEnds, ids, idEnds, dates, dateEnds;
    for (const char* p = Text.data();
         (p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(Text.data() + Text.size() - p))));
         ++p) {
        const std::size_t at = static_cast<std::size_t>(p - Text.data());
        if (StartsAt(Text, at, kEdited))
            edited.At.push_back(at);
        else if (StartsAt(Text, at, kEditedEnd))
            editedEnds.At.push_back(at);
        else if (StartsAt(Text, at, kEditId))
            ids.At.push_back(at);
        else if (StartsAt(Text, at, kEditIdEnd))
            idEnds.At.push_back(at);
        else if (StartsAt(Text, at, kEditDate))
            dates.At.push_back(at);
        else if (StartsAt(Text, at, kEditDateEnd))
            dateEnds.At.push_back(at);
    }
    if (edited.At.empty())
        return Text;

    const TPostDateFormat& format = PostDateFormat();
    std::vector<TStampRegion> regions;
    for (;;) {
        const std::optional<std::size_t> start = edited.First(regions);
        if (!start)
            break;
        const std::string id = MarkedText(Text, regions, ids, kEditId.size(), idEnds);
        const std::optional<std::size_t> end = editedEnds.First(regions, *start + kEdited.size());
        if (!dates.First(regions) || !end)
            break; // the rest of the text stays as it is
        const std::string date = MarkedText(Text, regions, dates, kEditDate.size(), dateEnds);
        const TDateTime local = ServerToLocalTime(StampDays(date));
        regions.push_back({*start, *end + kEditedEnd.size(), StampLine(id, local, format)});
    }
    if (regions.empty())
        return Text;
    return TextBetween(Text, regions, 0, Text.size());
}

int LocalStandardBiasMinutes() {
    tzset();
    return static_cast<int>(timezone / 60);
}

TDateTime ServerToLocalTime(TDateTime DateTime) {
    const int biasHours = LocalStandardBiasMinutes() / 60; // truncated toward zero
    const TDateTime utc = DateTime + 8.0 / 24.0;
    return utc - biasHours / 24.0;
}

// ---- the page -------------------------------------------------------------------------------

std::string GetPostFontFace() { return IsWinVistaOrLater() ? "Calibri" : "Verdana"; }

int GetPostFontSize() { return IsWinVistaOrLater() ? 2 : 1; }

namespace {

// The body's characters as they are, markup included.
std::string BodyAsText(const std::string& body) {
    return "<p style=\"white-space: pre-wrap\">" + EncodePostText(body) + "</p>";
}

std::string FormatBody(const std::string& body, const std::string& searchText) {
    std::string text = ResolveSmileyImages(body);
    text = ResolveRelativeImages(text);
    text = HighlightSearchText(text, searchText);
    text = ConvertQuotes(text);
    try {
        return ConvertEditStamps(text);
    } catch (const EConvertError&) {
        // A post that cannot be read as the forum writes it is still shown,
        // and the posts after it too.
        return BodyAsText(body);
    }
}

} // namespace

std::string FormatThreadHtml(const ThvThread& Thread, const std::string& SearchText) {
    const std::string text = FormatBody(Thread.Body(), SearchText);
    const bool signature = Thread.ShowSignature() && !Thread.Signature().empty();

    std::string page = "<html><body bottomMargin=\"0\" leftMargin=\"8\" topMargin=\"8\" rightMargin=\"8\">";
    page += Format("<FONT face=\"%s, verdana, arial, helvetica\" size=\"%d\">", GetPostFontFace().c_str(),
                   GetPostFontSize());
    page.reserve(page.size() + text.size() + Thread.Signature().size() + 64);
    page += text;
    if (signature)
        page.append(kSignatureRule).append(Thread.Signature());
    page += "</font></p></body></html>";
    return page;
}

} // namespace torvane
