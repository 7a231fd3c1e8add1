/*
 * Parses one HTML tag into a name and a list of attributes, sorts element names into kinds, and
 * writes a start tag back with only the attributes on an allow list. The reader lowers the case of
 * names, which the exact comparisons in the lookups rely on. Writing a span and asking for a
 * cell's span go through the same number reader, so both come to the same size. Apart from the
 * table of kinds, built on first use, nothing is kept between calls.
 */
#include "utils/RichTextTags.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <unordered_map>

#include "platform/SysUtils.h"

namespace torvane {

namespace {

// Longest span number read; a longer one is over any cap.
constexpr std::size_t kMaxSpanDigits = 6;

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The attributes an element keeps: what the forum's own markup and ordinary
// pages use for their look (styles, classes and ids as the rich-text bound
// left them), and nothing that names a linked sheet or a script.
bool IsAllowedAttribute(std::string_view element, std::string_view attribute) {
    if (attribute == "style" || attribute == "class" || attribute == "id")
        return true;
    if (element == "a")
        return IsOneOf(attribute, {"href", "name", "title"});
    if (element == "img")
        return IsOneOf(attribute, {"src", "alt", "width", "height", "align", "title"});
    if (element == "font")
        return IsOneOf(attribute, {"color", "face", "size"});
    if (element == "table")
        return IsOneOf(attribute, {"width", "border", "align", "bgcolor", "cellpadding", "cellspacing"});
    if (element == "td" || element == "th")
        return IsOneOf(attribute, {"colspan", "rowspan", "width", "height", "bgcolor", "align", "valign"});
    if (element == "tr")
        return IsOneOf(attribute, {"bgcolor", "align", "valign"});
    if (element == "ol")
        return IsOneOf(attribute, {"type", "start"});
    if (element == "ul")
        return attribute == "type";
    if (element == "hr")
        return IsOneOf(attribute, {"width", "align"});
    if (element == "body")
        return attribute == "bgcolor";
    // Covers p, div, h1 and the other Block elements; an Inline one without a rule above, such as
    // span, keeps only style, class and id.
    if (RichTextElementOf(element) == TRichTextElement::Block)
        return IsOneOf(attribute, {"align", "dir"});
    return false;
}

// A span's number, or 0 when the value is no plain positive number (the
// reader then takes 1); a number too long to read is over any cap.
int SpanNumber(std::string_view value, int maxSpan) {
    while (!value.empty() && IsHtmlSpace(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && IsHtmlSpace(value.back()))
        value.remove_suffix(1);
    // The empty test is needed because all_of is true for an empty range and std::stoi would then
    // throw. A sign or a unit fails the digit test, so "+2" and "50%" give 0.
    if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    // One over the cap is enough for both callers, which reduce it to maxSpan. What goes on to
    // std::stoi has at most six digits and fits an int.
    if (value.size() > kMaxSpanDigits)
        return maxSpan + 1;
    return std::stoi(std::string(value));
}

// An ampersand goes out as it came: the tag reader does not decode entities, so "&amp;" in the
// source is still "&amp;" here, and escaping it again would change the value.
void AppendEscapedValue(std::string& out, std::string_view value) {
    for (const char c : value) {
        if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
}

} // namespace

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Each pass of the main loop skips one blank or slash, ends at ">", or reads an attribute of at
// least one character, so the position moves on and the loop must end. On false, the tag may hold
// the part already read, and End is still 0.
bool ReadRichTextTag(std::string_view in, std::size_t start, TRichTextTag& tag) {
    tag = {};
    std::size_t at = start + 1;
    tag.Closing = at < in.size() && in[at] == '/';
    at += tag.Closing;
    const std::size_t nameAt = at;
    // A slash ends the name too, so "<br/>" reads as "br"; the loop below then skips the slash,
    // and the tag keeps no sign of it.
    while (at < in.size() && !IsHtmlSpace(in[at]) && in[at] != '/' && in[at] != '>')
        ++at;
    tag.Name = LowerCaseAscii(std::string(in.substr(nameAt, at - nameAt)));
    while (at < in.size()) {
        if (IsHtmlSpace(in[at]) || in[at] == '/') {
            ++at;
            continue;
        }
        if (in[at] == '>') {
            tag.End = at + 1;
            return true;
        }
        const std::size_t attributeAt = at;
        ++at; // a name may begin with "=" as any other character
        while (at < in.size() && !IsHtmlSpace(in[at]) && in[at] != '/' && in[at] != '>' && in[at] != '=')
            ++at;
        TRichTextAttribute attribute{LowerCaseAscii(std::string(in.substr(attributeAt, at - attributeAt))), {}};
        // Looks past the blanks with a second position. In "width = 5" it finds the "=" and a
        // value follows; in "nowrap align=left" it finds none, so nowrap gets an empty value and
        // reading goes on right after it.
        std::size_t afterSpace = at;
        while (afterSpace < in.size() && IsHtmlSpace(in[afterSpace]))
            ++afterSpace;
        if (afterSpace < in.size() && in[afterSpace] == '=') {
            at = afterSpace + 1;
            while (at < in.size() && IsHtmlSpace(in[at]))
                ++at;
            if (at < in.size() && (in[at] == '"' || in[at] == '\'')) {
                // Only the quote character that opened the value closes it, so a value in single
                // quotes may hold double ones.
                const std::size_t close = in.find(in[at], at + 1);
                if (close == std::string_view::npos)
                    return false;
                attribute.Value = std::string(in.substr(at + 1, close - at - 1));
                at = close + 1;
            } else {
                const std::size_t valueAt = at;
                // A slash does not end an unquoted value, as addresses contain slashes:
                // "href=a/b>" gives "a/b", and "src=x/>" gives "x/".
                while (at < in.size() && !IsHtmlSpace(in[at]) && in[at] != '>')
                    ++at;
                attribute.Value = std::string(in.substr(valueAt, at - valueAt));
            }
        }
        tag.Attributes.push_back(std::move(attribute));
    }
    return false;
}

TRichTextElement RichTextElementOf(std::string_view name) {
    using E = TRichTextElement;
    // The keys are views of string literals, which last as long as the program, so the map needs
    // no copies. The lookup is exact: "TABLE" would be Unknown.
    static const std::unordered_map<std::string_view, E> kinds = [] {
        std::unordered_map<std::string_view, E> map;
        for (const std::string_view block :
             {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "center", "address"})
            map.emplace(block, E::Block);
        for (const std::string_view inline_ :
             {"a",   "abbr", "acronym", "b",    "big",   "cite", "code",   "del",    "dfn", "em",  "font", "i", "ins",
              "kbd", "q",    "s",       "samp", "small", "span", "strike", "strong", "sub", "sup", "tt",   "u", "var"})
            map.emplace(inline_, E::Inline);
        for (const std::string_view list : {"ul", "ol", "dl"})
            map.emplace(list, E::List);
        for (const std::string_view item : {"li", "dt", "dd"})
            map.emplace(item, E::ListItem);
        for (const std::string_view section : {"thead", "tbody", "tfoot"})
            map.emplace(section, E::Section);
        for (const std::string_view hidden : {"script", "style", "title"})
            map.emplace(hidden, E::Hidden);
        for (const std::string_view separator :
             {"caption", "form", "fieldset", "legend", "menu", "dir", "section", "article", "header", "footer", "nav",
              "aside", "main", "figure", "figcaption", "details", "summary"})
            map.emplace(separator, E::Separator);
        map.insert({{"br", E::LineBreak},
                    {"hr", E::Rule},
                    {"img", E::Image},
                    {"table", E::Table},
                    {"tr", E::Row},
                    {"td", E::Cell},
                    {"th", E::Cell},
                    {"html", E::Document},
                    {"body", E::Document}});
        return map;
    }();
    const auto found = kinds.find(name);
    return found == kinds.end() ? E::Unknown : found->second;
}

int CellSpan(const TRichTextTag& tag, std::string_view attribute, int maxSpan) {
    for (const TRichTextAttribute& candidate : tag.Attributes)
        if (candidate.Name == attribute)
            return std::clamp(SpanNumber(candidate.Value, maxSpan), 1, maxSpan);
    return 1;
}

std::string WriteStartTag(const TRichTextTag& tag, int maxSpan, bool& spanCut) {
    std::string out = "<" + tag.Name;
    // Views into the names held by the tag, valid because the tag is not changed here.
    std::vector<std::string_view> written;
    for (const TRichTextAttribute& attribute : tag.Attributes) {
        if (!IsAllowedAttribute(tag.Name, attribute.Name) ||
            std::find(written.begin(), written.end(), attribute.Name) != written.end())
            continue;
        // Noted before the span is checked, so an unreadable first colspan also shuts out a second
        // one. CellSpan likewise looks only at the first of a name.
        written.push_back(attribute.Name);
        std::string value = attribute.Value;
        if (attribute.Name == "colspan" || attribute.Name == "rowspan") {
            const int span = SpanNumber(value, maxSpan);
            if (span == 0)
                continue;
            // Only ever set here, not cleared, so one flag can be passed along for many tags and
            // still tell of an earlier cut.
            spanCut |= span > maxSpan;
            value = std::to_string(std::min(span, maxSpan));
        }
        out += " " + attribute.Name + "=\"";
        AppendEscapedValue(out, value);
        out += "\"";
    }
    return out + ">";
}

} // namespace torvane
