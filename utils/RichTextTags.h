#pragma once
// The tags of untrusted HTML as the rich-text bound reads and writes them: a
// tag is read as an HTML reader reads it (quoted values may hold ">"), and
// written back in one plain form (names in lower case, every value in double
// quotes, only the attributes the element may carry), so that Qt's HTML
// reader sees exactly the elements the bound counted and nothing else.
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

struct TRichTextAttribute {
    std::string Name; // lower case
    std::string Value;
};

struct TRichTextTag {
    std::string Name; // lower case
    bool Closing = false;
    std::vector<TRichTextAttribute> Attributes;
    // Where reading goes on (after the ">").
    std::size_t End = 0;
};

// HTML's blanks: space, tab, line feed, carriage return, form feed.
bool IsHtmlSpace(char c);

// Reads the tag starting at In[Start] ("<" and a letter, or "</" and a
// letter). False when it does not end before the text does (a value left
// open, no ">").
bool ReadRichTextTag(std::string_view in, std::size_t start, TRichTextTag& tag);

// What an element of untrusted rich text becomes.
enum class TRichTextElement {
    Block,     // p, div, h1..h6, blockquote, pre, center, address
    LineBreak, // br
    Rule,      // hr
    Image,     // img
    Inline,    // b, i, font, a, span, ...
    List,      // ul, ol, dl
    ListItem,  // li, dt, dd
    Table,     // table
    Section,   // thead, tbody, tfoot
    Row,       // tr
    Cell,      // td, th
    Document,  // html, body: kept only outside every other element
    Hidden,    // script, style, title: dropped with their content
    Separator, // other elements that start a line (caption, form, ...): the tag dropped, a line begun
    Unknown,   // anything else: the tag dropped, the content kept
};

TRichTextElement RichTextElementOf(std::string_view name);

// The start tag as written out: the attributes the element may carry (the
// first of each name), values in double quotes; a column or row span is kept
// only as a plain number, at most MaxSpan (SpanCut set when one was larger).
std::string WriteStartTag(const TRichTextTag& tag, int maxSpan, bool& spanCut);

// A cell's column and row span as written by WriteStartTag (1 when absent).
int CellSpan(const TRichTextTag& tag, std::string_view attribute, int maxSpan);

} // namespace torvane
