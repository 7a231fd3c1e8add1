#include "utils/BoundedStyle.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>

#include "platform/SysUtils.h"

namespace torvane {

namespace {

// Longest value kept of one declaration.
constexpr std::size_t kMaxValueChars = 256;
// Largest number of a length, a size or a count in a kept value: about a
// page's width in pixels; past it a margin or width only makes the page vast.
constexpr double kMaxNumber = 2000;
// A font's size: glyphs are drawn and cached at that size.
constexpr double kMaxFontPixels = 144;
// A font size relative to the one around it compounds with every nesting
// level: kept only near the size it is relative to.
constexpr double kMaxRelativeFontSize = 2;

bool IsCssSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view CssTrimmed(std::string_view text) {
    while (!text.empty() && IsCssSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsCssSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsCssWordOf(std::string_view text, std::initializer_list<std::string_view> values) {
    return std::find(values.begin(), values.end(), text) != values.end();
}

// Blanks folded to one space, so equal values are written alike.
std::string CssCollapsed(std::string_view text) {
    std::string out;
    for (const char c : CssTrimmed(text)) {
        if (IsCssSpace(c)) {
            if (!out.empty() && out.back() != ' ')
                out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The text without comments ("/* ... */"; one left open runs to the end).
std::string WithoutComments(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find("/*", at);
        out.append(text.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find("*/", open + 2);
        // A comment separates what stands around it.
        out.push_back(' ');
        at = close == std::string_view::npos ? text.size() : close + 2;
    }
    return out;
}

// Splits at Separator outside quotes and parentheses.
std::vector<std::string_view> SplitOutside(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    char quote = 0;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            depth = std::max(0, depth - 1);
        } else if (c == separator && depth == 0) {
            parts.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Where the block opened at Open ends (its "}"), or npos.
std::size_t BlockEnd(std::string_view text, std::size_t open) {
    int depth = 0;
    char quote = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        const char c = text[at];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return at;
    }
    return std::string_view::npos;
}

// A value Qt reads without reaching outside the text or past a page's size:
// no address, escape or markup, every number at most kMaxNumber.
bool IsPlainValue(std::string_view value) {
    if (value.empty() || value.size() > kMaxValueChars)
        return false;
    const std::string lower = LowerCaseAscii(std::string(value));
    if (lower.find("url(") != std::string::npos || lower.find("expression") != std::string::npos ||
        lower.find("attr(") != std::string::npos)
        return false;
    for (std::size_t at = 0; at < value.size(); ++at) {
        const auto c = static_cast<unsigned char>(value[at]);
        if (c < 0x20 || c == '\\' || c == '<' || c == '>' || c == '&' || c == '{' || c == '}' || c == ';' || c == '@')
            return false;
        if (c == '#') {
            // A colour's digits are no number.
            while (at + 1 < value.size() && std::isalnum(static_cast<unsigned char>(value[at + 1])))
                ++at;
            continue;
        }
        if (std::isdigit(c) && (at == 0 || !std::isalpha(static_cast<unsigned char>(value[at - 1])))) {
            const double number = std::strtod(value.data() + at, nullptr);
            if (!(number <= kMaxNumber))
                return false;
            while (at + 1 < value.size() && (std::isdigit(static_cast<unsigned char>(value[at + 1])) ||
                                             value[at + 1] == '.' || value[at + 1] == 'e'))
                ++at;
        }
    }
    return true;
}

// A font size that draws glyphs no larger than kMaxFontPixels (keywords,
// pixels and points, small relative sizes); its value as written, or empty.
std::string FontSizeValue(std::string_view value) {
    const std::string lower = LowerCaseAscii(CssCollapsed(value));
    if (IsCssWordOf(lower, {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "smaller"}))
        return lower;
    char* end = nullptr;
    const double number = std::strtod(lower.c_str(), &end);
    const std::string_view unit(end);
    if (end == lower.c_str() || !(number > 0))
        return {};
    if ((unit == "px" || unit == "pt") && number <= kMaxFontPixels)
        return lower;
    if ((unit == "em" || unit == "rem" || unit == "ex") && number <= kMaxRelativeFontSize)
        return lower;
    if (unit == "%" && number <= kMaxRelativeFontSize * 100)
        return lower;
    return {};
}

// A line height as a font shorthand writes it after the size: a number,
// with a unit or a percent sign.
bool IsLineHeight(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '%';
    });
}

// "font: italic bold 12px/1.4 Arial, sans-serif": where the families begin
// (after the size), or npos. Qt takes every comma of the value as one
// between families, also in words before the size: those must be the
// style, variant and weight keywords, and the line height a number.
std::size_t FontShorthandFamiliesAt(std::string_view value, std::string& size) {
    std::size_t at = 0;
    while (at < value.size()) {
        while (at < value.size() && IsCssSpace(value[at]))
            ++at;
        std::size_t end = at;
        while (end < value.size() && !IsCssSpace(value[end]))
            ++end;
        const std::string_view word = value.substr(at, end - at);
        const std::string lower = LowerCaseAscii(std::string(word));
        if (!word.empty() &&
            (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.' ||
             IsCssWordOf(lower, {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"}))) {
            const std::size_t slash = word.find('/');
            if (slash != std::string_view::npos && !IsLineHeight(word.substr(slash + 1)))
                return std::string_view::npos;
            size = std::string(word.substr(0, slash));
            return end;
        }
        if (!IsCssWordOf(lower, {"normal", "italic", "oblique", "small-caps", "bold", "bolder", "lighter"}))
            return std::string_view::npos;
        at = end;
    }
    return std::string_view::npos;
}

} // namespace

bool TStyleBounder::KnownFamily(const std::string& family) {
    if (std::find(families_.begin(), families_.end(), family) != families_.end())
        return true;
    if (families_.size() >= static_cast<std::size_t>(limits_.MaxFontFamilies))
        return false;
    families_.push_back(family);
    return true;
}

bool TStyleBounder::KnownSize(std::string_view size) {
    const std::string value(size);
    if (std::find(sizes_.begin(), sizes_.end(), value) != sizes_.end())
        return true;
    if (sizes_.size() >= static_cast<std::size_t>(limits_.MaxFontSizes))
        return false;
    sizes_.push_back(value);
    return true;
}

std::string TStyleBounder::FamilyList(std::string_view families) {
    std::string out;
    int kept = 0;
    for (std::string_view family : SplitOutside(families, ',')) {
        family = CssTrimmed(family);
        if (family.size() >= 2 && (family.front() == '"' || family.front() == '\'') && family.back() == family.front())
            family = CssTrimmed(family.substr(1, family.size() - 2));
        const std::string name = CssCollapsed(family);
        // A name of letters, digits, blanks and dashes: what font names are.
        const bool plain = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_';
        });
        if (!plain || kept >= limits_.MaxFamiliesPerList || !KnownFamily(LowerCaseAscii(name))) {
            cut_ = true;
            continue;
        }
        out += (kept++ ? ", " : "") + name;
    }
    return out;
}

std::string TStyleBounder::FontFace(std::string_view face) { return FamilyList(face); }

std::string TStyleBounder::Declaration(std::string_view property, std::string_view value) {
    const std::string name = LowerCaseAscii(CssCollapsed(property));
    std::string text = CssCollapsed(value);
    if (!IsPlainValue(text))
        return {};
    const std::string lower = LowerCaseAscii(text);
    if (name == "font-family") {
        text = FamilyList(text);
    } else if (name == "font-size") {
        text = FontSizeValue(text);
        if (!text.empty() && !KnownSize(text))
            text.clear();
    } else if (name == "font") {
        std::string size;
        const std::size_t familiesAt = FontShorthandFamiliesAt(text, size);
        const std::string sizeValue = FontSizeValue(size);
        if (familiesAt == std::string_view::npos || sizeValue.empty() || !KnownSize(sizeValue))
            return {};
        const std::string families = FamilyList(std::string_view(text).substr(familiesAt));
        text = families.empty() ? std::string() : text.substr(0, familiesAt) + " " + families;
    } else if (name == "white-space") {
        // Lines never wrapped are laid out in time that grows with the
        // square of their length: kept as wrapped lines.
        if (lower == "pre")
            text = "pre-wrap";
        else if (!IsCssWordOf(lower, {"normal", "pre-wrap", "pre-line"}))
            text.clear();
    } else if (!IsCssWordOf(
                   name, {"color",           "background-color",  "background",      "font-style",   "font-weight",
                          "font-variant",    "text-decoration",   "text-align",      "text-indent",  "text-transform",
                          "vertical-align",  "line-height",       "letter-spacing",  "word-spacing", "margin",
                          "margin-top",      "margin-right",      "margin-bottom",   "margin-left",  "padding",
                          "padding-top",     "padding-right",     "padding-bottom",  "padding-left", "border",
                          "border-width",    "border-style",      "border-color",    "border-top",   "border-right",
                          "border-bottom",   "border-left",       "border-collapse", "width",        "height",
                          "list-style-type", "page-break-before", "page-break-after"})) {
        text.clear();
    }
    if (text.empty()) {
        cut_ = true;
        return {};
    }
    return name + ": " + text;
}

std::string TStyleBounder::Declarations(std::string_view declarations) {
    std::string out;
    int kept = 0;
    const std::string text = WithoutComments(declarations);
    for (const std::string_view part : SplitOutside(text, ';')) {
        if (CssTrimmed(part).empty())
            continue;
        const std::size_t colon = part.find(':');
        if (colon == std::string_view::npos || kept >= limits_.MaxDeclarations) {
            cut_ = true;
            continue;
        }
        const std::string declaration = Declaration(part.substr(0, colon), part.substr(colon + 1));
        if (declaration.empty())
            continue;
        out += (kept++ ? "; " : "") + declaration;
        ++declarations_;
    }
    return out;
}

std::string TStyleBounder::Block(std::string_view block) { return Declarations(block); }

bool TStyleBounder::KeepsLineBreaks(std::string_view kept) {
    // Kept as "white-space: pre-wrap" or "pre-line", the value in any case.
    return LowerCaseAscii(std::string(kept)).find("white-space: pre") != std::string::npos;
}

std::string TStyleBounder::Selector(std::string_view selector, int& parts) const {
    parts = 0;
    selector = CssTrimmed(selector);
    if (selector.empty() || selector.size() > static_cast<std::size_t>(limits_.MaxSelectorChars))
        return {};
    std::string out;
    bool combinatorDue = false; // a compound ended: the next begins after a combinator
    std::size_t at = 0;
    while (at < selector.size()) {
        const char c = selector[at];
        if (IsCssSpace(c) || c == '>' || c == '+') {
            char combinator = ' ';
            while (at < selector.size() && (IsCssSpace(selector[at]) || selector[at] == '>' || selector[at] == '+')) {
                if (selector[at] != ' ' && !IsCssSpace(selector[at])) {
                    if (combinator != ' ')
                        return {};
                    combinator = selector[at];
                }
                ++at;
            }
            if (!combinatorDue || at == selector.size())
                return {};
            out += combinator == ' ' ? std::string(" ") : std::string(" ") + combinator + " ";
            combinatorDue = false;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.' && c != '#' && c != '*' &&
            c != ':')
            return {};
        if (!combinatorDue) {
            ++parts;
            combinatorDue = true;
        }
        out.push_back(c);
        ++at;
    }
    return parts > limits_.MaxSelectorParts ? std::string() : out;
}

std::string TStyleBounder::StyleSheet(std::string_view sheet) {
    const std::string text = WithoutComments(sheet);
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (IsCssSpace(text[at]) || text[at] == '}' || text[at] == ';'))
            ++at;
        if (at >= text.size())
            break;
        const std::size_t open = text.find('{', at);
        if (text[at] == '@') {
            // Imports, media and font rules: nothing the page needs to be read.
            cut_ = true;
            const std::size_t semicolon = text.find(';', at);
            if (semicolon != std::string::npos && (open == std::string::npos || semicolon < open)) {
                at = semicolon + 1;
                continue;
            }
        }
        if (open == std::string::npos) {
            cut_ = true;
            break;
        }
        const std::size_t close = BlockEnd(text, open);
        const std::size_t end = close == std::string::npos ? text.size() : close;
        const std::string_view prelude(text.data() + at, open - at);
        const std::string_view block(text.data() + open + 1, end - open - 1);
        at = end + 1;
        if (prelude.front() == '@' || block.find('{') != std::string_view::npos) {
            cut_ = true;
            continue;
        }
        std::string selectors;
        int rules = 0;
        int parts = 0;
        std::uint64_t allParts = 0;
        for (const std::string_view candidate : SplitOutside(prelude, ',')) {
            const std::string selector = Selector(candidate, parts);
            if (selector.empty() || rules_ + rules >= limits_.MaxStyleRules) {
                cut_ = true;
                continue;
            }
            selectors += (rules++ ? ", " : "") + selector;
            allParts += static_cast<std::uint64_t>(parts);
        }
        if (rules == 0)
            continue;
        const std::string declarations = Block(block);
        if (declarations.empty())
            continue;
        const std::string rule = selectors + " { " + declarations + " }\n";
        if (sheetBytes_ + rule.size() > static_cast<std::size_t>(limits_.MaxStyleSheetBytes)) {
            cut_ = true;
            continue;
        }
        out += rule;
        sheetBytes_ += rule.size();
        rules_ += rules;
        selectorParts_ += allParts;
    }
    return out;
}

} // namespace torvane
