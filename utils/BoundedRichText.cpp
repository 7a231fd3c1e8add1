#include "utils/BoundedRichText.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

namespace torvane {

namespace {

constexpr std::string_view kBreakOpportunity = "\xE2\x80\x8B";
// How far down the open elements a closing tag or an implicit close looks.
// An element further down stays open in the count: the count then finds
// more nesting than the view does, never less.
constexpr std::size_t kSearchWindow = 64;
// Layout work of a laid-out piece, in plain characters.
constexpr std::uint64_t kCellWork = 32;
constexpr std::uint64_t kBlockWork = 4;
constexpr std::uint64_t kImageWork = 64;
// A list item's work grows with the items before it in its list.
constexpr int kListItemWorkShift = 4;
// Longest entity read as one character ("&thetasym;", "&#x1D54F;").
constexpr std::size_t kMaxEntityChars = 12;
// Longest span number read; a longer one is over any cap.
constexpr std::size_t kMaxSpanDigits = 6;

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsVoid(std::string_view name) {
    return IsOneOf(name, {"area", "base", "basefont", "br", "col", "embed", "frame", "hr", "img", "input", "isindex",
                          "keygen", "link", "meta", "param", "source", "track", "wbr"});
}
bool IsList(std::string_view name) { return IsOneOf(name, {"ul", "ol", "dl", "menu", "dir"}); }
bool IsListItem(std::string_view name) { return IsOneOf(name, {"li", "dt", "dd"}); }
bool IsCell(std::string_view name) { return name == "td" || name == "th"; }
bool IsTablePart(std::string_view name) {
    return IsCell(name) || IsOneOf(name, {"tr", "thead", "tbody", "tfoot", "caption", "colgroup"});
}
bool IsInline(std::string_view name) {
    return IsOneOf(name, {"a", "abbr", "b",     "big",  "cite",   "code",   "em",  "font", "i",  "kbd", "label", "nobr",
                          "q", "s",    "small", "span", "strike", "strong", "sub", "sup",  "tt", "u",   "var"});
}
// Elements that start a line of their own (and close an open paragraph).
bool IsBlock(std::string_view name) {
    return IsList(name) || IsListItem(name) ||
           IsOneOf(name, {"p", "div", "table", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "hr", "address",
                          "center", "form", "fieldset"});
}
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_'; }

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Where "</name" (any case) starts at or after From, or npos.
std::size_t FindClosingTag(std::string_view in, std::size_t from, std::string_view name) {
    for (std::size_t at = in.find("</", from); at != std::string_view::npos; at = in.find("</", at + 2))
        if (Lower(in.substr(at + 2, name.size())) == name &&
            (at + 2 + name.size() >= in.size() || !IsNameChar(in[at + 2 + name.size()])))
            return at;
    return std::string_view::npos;
}

// A cell's tag with every column and row span above Max written as Max.
std::string CapSpans(std::string_view tag, int max, bool& changed) {
    std::string out(tag);
    const std::string lower = Lower(tag);
    // Right to left, so earlier positions stay valid while later ones change.
    std::vector<std::size_t> found;
    for (const std::string_view attribute : {std::string_view("colspan"), std::string_view("rowspan")})
        for (std::size_t at = lower.find(attribute); at != std::string::npos; at = lower.find(attribute, at + 1))
            found.push_back(at + attribute.size());
    std::sort(found.rbegin(), found.rend());
    for (const std::size_t afterName : found) {
        std::size_t digits = afterName;
        while (digits < lower.size() &&
               (IsSpace(lower[digits]) || lower[digits] == '=' || lower[digits] == '"' || lower[digits] == '\''))
            ++digits;
        std::size_t end = digits;
        while (end < lower.size() && std::isdigit(static_cast<unsigned char>(lower[end])))
            ++end;
        if (end == digits || (end - digits <= kMaxSpanDigits && std::stoi(lower.substr(digits, end - digits)) <= max))
            continue;
        out.replace(digits, end - digits, std::to_string(max));
        changed = true;
    }
    return out;
}

struct TOpenElement {
    std::string Name;
    bool Kept = false;
    int Items = 0; // list items so far, for a list
};

class TRichTextBounder {
public:
    TRichTextBounder(const TRichTextLimits& limits, bool asText) : limits_(limits), asText_(asText) {}

    void Run(std::string_view in);

    std::string Out;
    bool Flattened = false;
    std::uint64_t Work = 0;

private:
    std::uint64_t Weighted(std::uint64_t work) const { return work << std::min(keptTables_, 30); }
    void Text(std::string_view in, std::size_t& at);
    void TextUnit(std::string_view unit);
    void LineBreak();
    // Handles the tag In[Start, End) (End after its ">"); returns where reading goes on.
    std::size_t Tag(std::string_view in, std::size_t start, std::size_t end);
    void Open(std::string_view name, std::string_view tag);
    void Close(std::string_view name, std::string_view tag);
    // The nearest open element named one of Names above any named one of
    // Stops, within the search window, or npos.
    std::size_t FindOpen(std::initializer_list<std::string_view> names,
                         std::initializer_list<std::string_view> stops) const;
    std::size_t FindOpenParagraph() const;
    void PopFrom(std::size_t index);
    bool KeepOpening(std::string_view name);

    const TRichTextLimits& limits_;
    const bool asText_;
    std::vector<TOpenElement> open_;
    std::vector<std::size_t> tables_; // indexes into open_
    std::vector<std::size_t> lists_;
    int keptDepth_ = 0;
    int keptTables_ = 0;
    int keptLists_ = 0;
    int cells_ = 0;
    int images_ = 0;
    int wordChars_ = 0;
    bool atLineStart_ = true;
    std::size_t nextTagEnd_ = 0; // the first ">" at or after the last search
};

void TRichTextBounder::Run(std::string_view in) {
    std::size_t at = 0;
    while (at < in.size()) {
        if (in[at] != '<') {
            Text(in, at);
            continue;
        }
        if (in.substr(at, 4) == "<!--") {
            const std::size_t end = in.find("-->", at + 4);
            at = end == std::string_view::npos ? in.size() : end + 3;
            continue;
        }
        const std::size_t nameAt = at + (at + 1 < in.size() && in[at + 1] == '/' ? 2 : 1);
        const bool markup = at + 1 < in.size() && (in[at + 1] == '!' || in[at + 1] == '?');
        const bool tag = nameAt < in.size() && std::isalpha(static_cast<unsigned char>(in[nameAt]));
        if (nextTagEnd_ != std::string_view::npos && nextTagEnd_ <= at)
            nextTagEnd_ = in.find('>', at);
        if ((!markup && !tag) || nextTagEnd_ == std::string_view::npos) {
            TextUnit("&lt;");
            ++at;
            continue;
        }
        if (markup) {
            if (!asText_)
                Out.append(in.substr(at, nextTagEnd_ + 1 - at));
            at = nextTagEnd_ + 1;
            continue;
        }
        at = Tag(in, at, nextTagEnd_ + 1);
    }
}

void TRichTextBounder::Text(std::string_view in, std::size_t& at) {
    while (at < in.size() && in[at] != '<') {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(in[at]);
        if (in[at] == '&') {
            std::size_t end = at + 1;
            while (end < in.size() && end - at <= kMaxEntityChars &&
                   (std::isalnum(static_cast<unsigned char>(in[end])) || in[end] == '#'))
                ++end;
            if (end < in.size() && in[end] == ';')
                length = end + 1 - at;
        } else if (lead >= 0xC0) {
            while (at + length < in.size() && (static_cast<unsigned char>(in[at + length]) & 0xC0) == 0x80)
                ++length;
        }
        TextUnit(in.substr(at, length));
        at += length;
    }
}

void TRichTextBounder::TextUnit(std::string_view unit) {
    if (unit.size() == 1 && IsSpace(unit[0])) {
        wordChars_ = 0;
    } else {
        if (wordChars_ >= limits_.MaxWordChars) {
            Out.append(kBreakOpportunity);
            wordChars_ = 0;
        }
        ++wordChars_;
        atLineStart_ = false;
    }
    Out.append(unit);
    Work += Weighted(1);
}

void TRichTextBounder::LineBreak() {
    wordChars_ = 0;
    if (atLineStart_)
        return;
    // A paragraph, not a line break: flattened lines stay blocks of their own,
    // never one block as long as the whole text.
    Out.append("<p>");
    Work += Weighted(kBlockWork);
    atLineStart_ = true;
}

std::size_t TRichTextBounder::Tag(std::string_view in, std::size_t start, std::size_t end) {
    const bool closing = in[start + 1] == '/';
    std::size_t nameEnd = start + (closing ? 2 : 1);
    while (nameEnd < end && IsNameChar(in[nameEnd]))
        ++nameEnd;
    const std::string name = Lower(in.substr(start + (closing ? 2 : 1), nameEnd - start - (closing ? 2 : 1)));
    const std::string_view tag = in.substr(start, end - start);
    if (closing) {
        Close(name, tag);
        return end;
    }
    // The content of a script is never shown; a style sheet's is no text.
    if (name == "script" || name == "style") {
        const std::size_t closeAt = FindClosingTag(in, end, name);
        const std::size_t closeEnd = closeAt == std::string_view::npos ? in.size() : in.find('>', closeAt);
        const std::size_t after = closeEnd == std::string_view::npos ? in.size() : closeEnd + 1;
        if (name == "style" && !asText_)
            Out.append(in.substr(start, after - start));
        return after;
    }
    Open(name, tag);
    return end;
}

std::size_t TRichTextBounder::FindOpen(std::initializer_list<std::string_view> names,
                                       std::initializer_list<std::string_view> stops) const {
    for (std::size_t seen = 0; seen < open_.size() && seen < kSearchWindow; ++seen) {
        const std::size_t index = open_.size() - 1 - seen;
        if (IsOneOf(open_[index].Name, names))
            return index;
        if (IsOneOf(open_[index].Name, stops))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

std::size_t TRichTextBounder::FindOpenParagraph() const {
    for (std::size_t seen = 0; seen < open_.size() && seen < kSearchWindow; ++seen) {
        const std::size_t index = open_.size() - 1 - seen;
        if (open_[index].Name == "p")
            return index;
        if (!IsInline(open_[index].Name))
            break;
    }
    return std::string_view::npos;
}

void TRichTextBounder::PopFrom(std::size_t index) {
    while (open_.size() > index) {
        const TOpenElement& element = open_.back();
        if (element.Name == "table")
            tables_.pop_back();
        if (IsList(element.Name))
            lists_.pop_back();
        if (element.Kept) {
            --keptDepth_;
            keptTables_ -= element.Name == "table";
            keptLists_ -= IsList(element.Name);
        }
        open_.pop_back();
    }
}

bool TRichTextBounder::KeepOpening(std::string_view name) {
    if (keptDepth_ >= limits_.MaxNesting)
        return false;
    if (name == "table")
        return keptTables_ < limits_.MaxTableNesting && cells_ < limits_.MaxCells;
    if (IsList(name))
        return keptLists_ < limits_.MaxListNesting;
    if (IsTablePart(name) && !tables_.empty() && !open_[tables_.back()].Kept)
        return false;
    if (IsCell(name))
        return cells_ < limits_.MaxCells;
    if (IsListItem(name) && !lists_.empty()) {
        TOpenElement& list = open_[lists_.back()];
        return list.Kept && ++list.Items <= limits_.MaxListItems;
    }
    return true;
}

void TRichTextBounder::Open(std::string_view name, std::string_view tag) {
    // The closes the HTML reader makes itself: an item closes the item
    // before it, a row or cell the one before it, a block an open paragraph.
    std::size_t closed = std::string_view::npos;
    if (name == "li")
        closed = FindOpen({"li"}, {"ul", "ol", "menu", "dir", "table", "td", "th"});
    else if (name == "dt" || name == "dd")
        closed = FindOpen({"dt", "dd"}, {"dl", "table", "td", "th"});
    else if (name == "tr")
        closed = FindOpen({"tr"}, {"table"});
    else if (IsCell(name))
        closed = FindOpen({"td", "th"}, {"tr", "table"});
    else if (IsOneOf(name, {"thead", "tbody", "tfoot"}))
        closed = FindOpen({"thead", "tbody", "tfoot"}, {"table"});
    if (closed == std::string_view::npos && IsBlock(name))
        closed = FindOpenParagraph();
    if (closed != std::string_view::npos)
        PopFrom(closed);

    if (asText_) {
        if (name == "br" || IsBlock(name) || IsTablePart(name))
            LineBreak();
        return;
    }
    if (name == "br" || name == "hr") {
        Out.append(tag);
        Work += Weighted(kBlockWork);
        wordChars_ = 0;
        atLineStart_ = true;
        return;
    }
    if (name == "img") {
        if (++images_ <= limits_.MaxImages) {
            Out.append(tag);
            Work += Weighted(kImageWork);
        } else {
            Flattened = true;
        }
        return;
    }
    // A closing slash on any other element is ignored, as the HTML reader
    // ignores it.
    if (IsVoid(name)) {
        Out.append(tag);
        return;
    }

    const bool kept = KeepOpening(name);
    if (kept) {
        if (IsCell(name)) {
            ++cells_;
            Out.append(CapSpans(tag, limits_.MaxSpan, Flattened));
        } else {
            Out.append(tag);
        }
        if (IsCell(name))
            Work += Weighted(kCellWork);
        else if (IsListItem(name) && !lists_.empty())
            Work += Weighted(kBlockWork + (open_[lists_.back()].Items >> kListItemWorkShift));
        else if (IsBlock(name) || name == "tr")
            Work += Weighted(kBlockWork);
        if (IsBlock(name) || IsTablePart(name)) {
            wordChars_ = 0;
            atLineStart_ = true;
        }
    } else {
        Flattened = true;
        if (IsCell(name))
            TextUnit(" ");
        else if (IsBlock(name) || name == "tr")
            LineBreak();
    }
    if (name == "table")
        tables_.push_back(open_.size());
    if (IsList(name))
        lists_.push_back(open_.size());
    open_.push_back({std::string(name), kept});
    if (kept) {
        ++keptDepth_;
        keptTables_ += name == "table";
        keptLists_ += IsList(name);
    }
}

void TRichTextBounder::Close(std::string_view name, std::string_view tag) {
    const std::size_t index = FindOpen({name}, {});
    const bool kept = index == std::string_view::npos ? !asText_ : open_[index].Kept;
    if (index != std::string_view::npos)
        PopFrom(index);
    if (asText_) {
        if (IsBlock(name) || IsTablePart(name))
            LineBreak();
        return;
    }
    if (kept)
        Out.append(tag);
    if (IsBlock(name) || IsTablePart(name))
        wordChars_ = 0;
}

} // namespace

TBoundedRichText BoundRichText(std::string_view html, const TRichTextLimits& limits) {
    TBoundedRichText result;
    TRichTextBounder bounded(limits, false);
    bounded.Run(html);
    result.Flattened = bounded.Flattened;
    if (bounded.Work <= limits.MaxLayoutWork) {
        result.Html = std::move(bounded.Out);
        result.LayoutWork = bounded.Work;
        return result;
    }
    TRichTextBounder text(limits, true);
    text.Run(html);
    result.Html = std::move(text.Out);
    result.AsText = true;
    result.LayoutWork = text.Work;
    result.OverBudget = text.Work > limits.MaxLayoutWork;
    return result;
}

std::string BreakLongWords(std::string_view text, int maxWordChars) {
    std::string out;
    out.reserve(text.size());
    int wordChars = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        const bool continuation = (c & 0xC0) == 0x80;
        if (IsSpace(text[at]))
            wordChars = 0;
        else if (!continuation && wordChars++ >= maxWordChars) {
            out.append(kBreakOpportunity);
            wordChars = 1;
        }
        out.push_back(text[at]);
    }
    return out;
}

} // namespace torvane
