/*
 * Turns a stored post body into page HTML by plain repeated searching on one growing string.
 * FormatBody passes the text through the steps in a fixed order, each working on what the one
 * before left: image addresses, search hits, quotes, edit stamps. RemovePairs stands apart from
 * that path. No state is kept between calls. Image tags and search hits are matched without regard
 * to case, quote and stamp markers only as written.
 */
#include "ThreadFormattingReference.h"

#include "community/core/uThreadFormatting.h"
#include "utils/XObjects.h"
#include "utils/kbxStringFuncs.h"

namespace torvane::test::literal {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The first position at or after From where What stands, letters compared
// without regard to case.
std::size_t Find(const std::string& text, const std::string& what, std::size_t from) {
    // Adding on the left keeps the unsigned sizes from wrapping when What is longer than the text;
    // a From past the end finds nothing.
    for (std::size_t at = from; at + what.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < what.size() && Lower(text[at + i]) == Lower(what[i]))
            ++i;
        if (i == what.size())
            return at;
    }
    return std::string::npos;
}

// The text from a position up to another, empty when the second is missing
// or comes first.
std::string Copy(const std::string& text, std::size_t from, std::size_t to) {
    if (to == std::string::npos || to < from)
        return std::string();
    return text.substr(from, to - from);
}

} // namespace

std::string ResolveSmileyImages(std::string text, const std::string& siteAddress) {
    const std::string insert = siteAddress + "/";
    // The tag's head up to its opening quote is 10 characters, so the address goes right before
    // "smileys/". The next search starts further on by the length inserted.
    for (std::size_t at = Find(text, "<IMG src=\"smileys/", 0); at != std::string::npos;
         at = Find(text, "<IMG src=\"smileys/", at + insert.size()))
        text.insert(at + 10, insert);
    return text;
}

std::string ResolveRelativeImages(std::string text, const std::string& siteAddress) {
    for (std::size_t at = Find(text, "<IMG src=\"/", 0); at != std::string::npos;
         at = Find(text, "<IMG src=\"/", at + siteAddress.size()))
        text.insert(at + 10, siteAddress);
    return text;
}

std::string HighlightSearchText(std::string text, const std::string& searchText) {
    // An empty What matches at every position in Find, so without this return the loop would
    // insert forever.
    if (searchText.empty())
        return text;
    const std::size_t length = searchText.size();
    for (std::size_t at = Find(text, searchText, 0); at != std::string::npos;
         at = Find(text, searchText, at + 36 + length)) {
        // The closing tags go in first, while At still marks the hit. The two inserts add 11 and
        // 25 characters, the 36 of the loop's step: a 6-letter hit at 10 resumes at 52, behind its
        // own markup.
        text.insert(at + length, "</font></b>");
        text.insert(at, "<b><font color=\"#0000FF\">");
    }
    return text;
}

std::string QuoteToTable(const std::string& block) {
    // Drops the 7 characters of "[QUOTE=" and the 8 of "[/QUOTE]", so the block must hold both.
    // "[QUOTE=Ann]Hi[/QUOTE]" leaves "Ann]Hi": name Ann, quoted text Hi. Without a "]" the name is
    // empty and all of it is quoted.
    const std::string inner = block.substr(7, block.size() - 15);
    const std::size_t close = inner.find(']');
    const std::string name = close == std::string::npos ? "" : inner.substr(0, close);
    const std::string quoted = close == std::string::npos ? inner : inner.substr(close + 1);
    return std::string("<P><table width=\"95%\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"
                       "<tr><td><font size=\"1\" face=\"verdana\"><b>") +
           name + " wrote:</b>" +
           "   <table width=\"100%\" border=\"0\" cellpadding=\"1\" cellspacing=\"0\" bgcolor=\"#999999\">" +
           "    <tr>" +
           "    <td><table width=\"100%\" border=\"0\" cellpadding=\"2\" cellspacing=\"0\" bgcolor=\"#FFFFFF\">" +
           "      <tr>" + "       <td><font size=\"1\" face=\"verdana\">" + quoted + "</font></td>" + "      </tr>" +
           "     </table></font></td> " + "   </tr>" + "  </table></td>" + "</tr>" + "</table> </P>";
}

std::string ConvertQuotes(std::string text) {
    for (std::size_t open = text.find("[QUOTE="); open != std::string::npos; open = text.find("[QUOTE=")) {
        // The first opening takes the first closing after it, even across an inner opening. In
        // "[QUOTE=A]x[QUOTE=B]y[/QUOTE]z[/QUOTE]" A's table is made first and holds B's marker,
        // which then pairs with the last closing. Each turn uses up one marker of both kinds.
        const std::size_t close = text.find("[/QUOTE]", open);
        if (close == std::string::npos)
            break;
        const std::size_t length = close + 8 - open;
        text.replace(open, length, QuoteToTable(text.substr(open, length)));
    }
    return text;
}

std::string ConvertEditStamps(std::string text, const TPostDateFormat& format) {
    while (true) {
        const std::size_t start = text.find("<edited>");
        if (start == std::string::npos)
            break;
        std::string id;
        // The id and date markers are sought from the start of the text, not from the stamp, so a
        // stamp without an id takes the id of a later one. The one-pass rule has to match this.
        const std::size_t idStart = text.find("<editID>");
        if (idStart != std::string::npos)
            id = Copy(text, idStart + 8, text.find("</editID>"));
        const std::size_t dateStart = text.find("<editDate>");
        const std::size_t end = text.find("</edited>", start);
        if (dateStart == std::string::npos || end == std::string::npos)
            break;
        const std::string date = Copy(text, dateStart + 10, text.find("</editDate>"));
        double days;
        try {
            days = XTextToFloat(date);
        } catch (const EConvertError&) {
            throw;
        } catch (const std::exception&) {
            // Other exceptions become EConvertError, the one type the comparing test counts as a
            // failed conversion.
            throw EConvertError("not a number");
        }
        const TDecodedDateTime d = DecodeDateTime(ServerToLocalTime(days));
        // Hours 0 and 12 both show as 12, and 17 shows as 5.
        const int hour = d.hour % 12 == 0 ? 12 : d.hour % 12;
        char minutes[8], year[8];
        std::snprintf(minutes, sizeof minutes, "%02d", d.minute);
        std::snprintf(year, sizeof year, "%04d", d.year);
        const std::string dateText = format.ShortMonthNames[d.month - 1] + format.DateSeparator +
                                     std::to_string(d.day) + format.DateSeparator + year;
        const std::string timeText =
            std::to_string(hour) + format.TimeSeparator + minutes + (d.hour < 12 ? "am" : "pm");
        const std::string line = id.empty() ? "<br><br>Edited on " + dateText + " at " + timeText
                                            : "<br><br>Edited by " + id + " on " + dateText + " at " + timeText;
        text.replace(start, end + 9 - start, line);
    }
    return text;
}

std::string RemovePairs(std::string text, const std::string& opening, const std::string& closing) {
    // Searching from the start again catches a marker formed by the removal:
    // "<edi<edited>x</edited>ted>" becomes "<edited>", which stays, having no closing.
    for (std::size_t start = text.find(opening); start != std::string::npos; start = text.find(opening)) {
        const std::size_t end = text.find(closing, start + opening.size());
        if (end == std::string::npos)
            break;
        text.erase(start, end + closing.size() - start);
    }
    return text;
}

std::string FormatBody(const std::string& body, const std::string& searchText, const std::string& siteAddress,
                       const TPostDateFormat& format) {
    std::string text = ResolveSmileyImages(body, siteAddress);
    text = ResolveRelativeImages(text, siteAddress);
    // Hits are marked before quotes and stamps are converted, so words those steps add, such as
    // "wrote:", are never highlighted, while the site address put in above can be.
    text = HighlightSearchText(text, searchText);
    text = ConvertQuotes(text);
    return ConvertEditStamps(text, format);
}

} // namespace torvane::test::literal
