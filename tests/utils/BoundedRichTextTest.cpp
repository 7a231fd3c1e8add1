// The bounds put on untrusted HTML before it is laid out: what is kept, what
// is flattened, and that the text stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/utils/GeneratedRichText.h"
#include "utils/BoundedRichText.h"
#include "utils/CombiningMarks.h"
#include "utils/ScriptRuns.h"

namespace torvane {
namespace {

const std::string kBreak = "\xE2\x80\x8B";

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The deepest nesting of <Name> in a text whose tags are all closed or
// nested (as the test inputs are), without case.
int Nesting(const std::string& html, const std::string& name) {
    const std::string lower = Lower(html);
    int depth = 0;
    int deepest = 0;
    for (std::size_t at = lower.find('<'); at != std::string::npos; at = lower.find('<', at + 1)) {
        const bool closing = lower.compare(at + 1, 1, "/") == 0;
        const std::size_t nameAt = at + (closing ? 2 : 1);
        if (lower.compare(nameAt, name.size(), name) != 0 ||
            std::isalnum(static_cast<unsigned char>(lower[nameAt + name.size()])))
            continue;
        depth += closing ? -1 : 1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

int Count(const std::string& html, const std::string& what) {
    int count = 0;
    const std::string lower = Lower(html);
    for (std::size_t at = lower.find(what); at != std::string::npos; at = lower.find(what, at + 1))
        ++count;
    return count;
}

// U+2029, which begins a new block where a paragraph is too long.
const std::string kParagraphBreak = "\xE2\x80\xA9";

// The text without the break opportunities and paragraph breaks the bound
// inserts.
std::string WithoutBreaks(std::string text) {
    for (const std::string& inserted : {kBreak, kParagraphBreak})
        for (std::size_t at = text.find(inserted); at != std::string::npos; at = text.find(inserted, at))
            text.erase(at, inserted.size());
    return text;
}

int LongestWord(const std::string& text) {
    int longest = 0;
    int current = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, kBreak.size(), kBreak) == 0 ||
            text.compare(at, kParagraphBreak.size(), kParagraphBreak) == 0 || text[at] == ' ' || text[at] == '<' ||
            text[at] == '>') {
            current = 0;
            at += text[at] == '\xE2' ? kBreak.size() - 1 : 0;
            continue;
        }
        longest = std::max(longest, ++current);
    }
    return longest;
}

// The number in Attribute="n" of a tag, or 1.
int SpanOf(const std::string& tag, const std::string& attribute) {
    const std::size_t at = tag.find(" " + attribute + "=\"");
    return at == std::string::npos ? 1 : std::max(1, std::atoi(tag.c_str() + at + attribute.size() + 3));
}

// The cells of the grids of every table in bounded markup, as the HTML reader
// lays them out: rows (empty ones included) times the widest row; a cell
// goes after the columns that cells of earlier rows still span, stepping
// over each such cell by its column span.
std::uint64_t GridCells(const std::string& html) {
    struct TTable {
        int Rows = 0;
        int Widest = 0;
        int Column = 0;
        std::vector<std::array<int, 3>> Spans; // per column: row, row span, column span
    };
    std::vector<TTable> open;
    std::uint64_t cells = 0;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::string tag = Lower(html.substr(at + 1, html.find('>', at) - at - 1));
        const std::string name = tag.substr(0, tag.find(' '));
        if (name == "table") {
            open.emplace_back();
        } else if (name == "/table" && !open.empty()) {
            cells += std::uint64_t(open.back().Rows) * open.back().Widest;
            open.pop_back();
        } else if (name == "tr" && !open.empty()) {
            ++open.back().Rows;
            open.back().Column = 0;
        } else if ((name == "td" || name == "th") && !open.empty()) {
            TTable& table = open.back();
            table.Rows = std::max(table.Rows, 1);
            int column = table.Column;
            while (column < int(table.Spans.size()) && table.Spans[column][0] + table.Spans[column][1] > table.Rows - 1)
                column += table.Spans[column][2];
            const int columns = SpanOf(tag, "colspan");
            table.Widest = std::max(table.Widest, column + columns);
            table.Spans.resize(table.Widest);
            for (int c = column; c < column + columns; ++c)
                table.Spans[c] = {table.Rows - 1, SpanOf(tag, "rowspan"), columns};
            table.Column = column + columns;
        }
    }
    for (const TTable& table : open)
        cells += std::uint64_t(table.Rows) * table.Widest;
    return cells;
}

// What the bounded markup may hold: allowed elements and attributes only,
// every element closed in order, nested no deeper than the cap. Empty when
// it does, else what is wrong.
std::string WhyMarkupIsNotAllowed(const std::string& html, int maxNesting) {
    static const std::set<std::string> elements = {
        "p",       "div",   "h1",    "h2",      "h3",  "h4",  "h5",   "h6",    "blockquote", "pre",    "center",
        "address", "a",     "abbr",  "acronym", "b",   "big", "cite", "code",  "del",        "dfn",    "em",
        "font",    "i",     "ins",   "kbd",     "q",   "s",   "samp", "small", "span",       "strike", "strong",
        "sub",     "sup",   "tt",    "u",       "var", "ul",  "ol",   "dl",    "li",         "dt",     "dd",
        "table",   "thead", "tbody", "tfoot",   "tr",  "td",  "th",   "html",  "body",       "style"};
    static const std::set<std::string> voids = {"br", "hr", "img"};
    static const std::set<std::string> attributes = {
        "href",    "name",   "title", "src",    "alt",     "width",       "height",      "align",
        "color",   "face",   "size",  "border", "bgcolor", "cellpadding", "cellspacing", "colspan",
        "rowspan", "valign", "type",  "start",  "dir",     "style",       "class",       "id"};
    std::vector<std::string> open;
    std::size_t deepest = 0;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::string tag = html.substr(at + 1, html.find('>', at) - at - 1);
        const bool closing = !tag.empty() && tag[0] == '/';
        const std::string name = tag.substr(closing, tag.find(' ') - closing);
        if (!elements.count(name) && !voids.count(name))
            return "element " + name;
        for (std::size_t blank = tag.find(' '); blank != std::string::npos; blank = tag.find(" ", blank + 1)) {
            const std::size_t quote = tag.find("=\"", blank);
            if (quote == std::string::npos || !attributes.count(tag.substr(blank + 1, quote - blank - 1)))
                return "attribute in <" + tag + ">";
            blank = tag.find('"', quote + 2);
        }
        if (closing) {
            if (open.empty() || open.back() != name)
                return "</" + name + "> closes " + (open.empty() ? "nothing" : open.back());
            open.pop_back();
        } else if (!voids.count(name)) {
            open.push_back(name);
            deepest = std::max(deepest, open.size());
        }
    }
    if (!open.empty())
        return "<" + open.back() + "> left open";
    return deepest > std::size_t(maxNesting) ? "nested " + std::to_string(deepest) + " deep" : "";
}

std::string NestedTables(int depth, const std::string& open = "<table><tr><td>") {
    return Repeat(open, depth) + "deep" + Repeat("</td></tr></table>", depth);
}

// Ordinary markup keeps its elements and look; tags come out in one plain
// form with every element closed where the reader would close it.
TEST(BoundedRichText, OrdinaryPagesKeepTheirMarkup) {
    const std::string quote =
        "<p><table width=\"95%\" border=\"0\"><tr><td><font size=\"1\">Ann wrote:</font></td></tr>"
        "<tr><td><table width=\"100%\" bgcolor=\"#999999\"><tr><td>hi</td></tr></table></td></tr>"
        "</table> </p>fine<br>";
    const struct {
        std::string Html;
        std::string Expected;
    } cases[] = {
        {"<html><head><title>Radio</title></head><body bgcolor=#FFFFFF><h1 align=center>Install</h1>"
         "<p>Disconnect the battery.<p>Then the <b>dash</b> kit.</body></html>",
         "<html><body bgcolor=\"#FFFFFF\"><h1 align=\"center\">Install</h1><p>Disconnect the battery.</p>"
         "<p>Then the <b>dash</b> kit.</p></body></html>"},
        {quote, quote},
        {NestedTables(8), NestedTables(8)},
        {"<ul><li>one<li>two<ul><li>inner</ul><li>three</ul><ol type=a start=3><li>a</li></ol>",
         "<ul><li>one</li><li>two<ul><li>inner</li></ul></li><li>three</li></ul>"
         "<ol type=\"a\" start=\"3\"><li>a</li></ol>"},
        {"<table><tr><td colspan=\"3\">wide</td></tr><tr><td>1<td>2<td>3</table>",
         "<table><tr><td colspan=\"3\">wide</td></tr><tr><td>1</td><td>2</td><td>3</td></tr></table>"},
        {"<p>5 &lt; 6 &amp;&nbsp;caf\xC3\xA9 <IMG SRC=\"smileys/smile.gif\"></p>",
         "<p>5 &lt; 6 &amp;&nbsp;caf\xC3\xA9 <img src=\"smileys/smile.gif\"></p>"},
        {"<!DOCTYPE html><p><a href='http://example.com/?a=1&b=2' title=\"a > b\">x</a></p>",
         "<p><a href=\"http://example.com/?a=1&b=2\" title=\"a &gt; b\">x</a></p>"},
        {"<dl><dt>Term<dd>Meaning</dl><pre>  a\n  b</pre><blockquote>q</blockquote><hr>",
         "<dl><dt>Term</dt><dd>Meaning</dd></dl><pre>  a\n  b</pre><blockquote>q</blockquote><hr>"},
    };
    for (const auto& c : cases) {
        const TBoundedRichText bounded = BoundRichText(c.Html);
        EXPECT_EQ(bounded.Html, c.Expected);
        EXPECT_FALSE(bounded.Flattened) << c.Html;
        EXPECT_FALSE(bounded.AsText) << c.Html;
        // Written once, the form stays.
        EXPECT_EQ(BoundRichText(bounded.Html).Html, bounded.Html);
    }
}

TEST(BoundedRichText, NestingPastTheCapsIsFlattenedAndKeepsItsText) {
    const TRichTextLimits limits;
    const struct {
        const char* Name;
        std::string Html;
        const char* Element;
        int Cap;
    } cases[] = {
        {"22 tables", NestedTables(22), "table", limits.MaxTableNesting},
        {"22 tables in capitals", NestedTables(22, "<TABLE><TR><TD>"), "table", limits.MaxTableNesting},
        {"22 tables with attributes", NestedTables(22, "<table border=\"1\" title=\"<\"><tr valign=top><td width=99%>"),
         "table", limits.MaxTableNesting},
        {"22 tables closed with slashes", NestedTables(22, "<table/><tr/><td/>"), "table", limits.MaxTableNesting},
        {"22 tables, cells left open", Repeat("<table><tr><td>", 22) + "deep", "table", limits.MaxTableNesting},
        {"tables in lists in tables", Repeat("<table><tr><td><ul><li>", 12) + "deep", "table", limits.MaxTableNesting},
        {"2000 lists", Repeat("<ul><li>item ", 2000) + "deep", "ul", limits.MaxListNesting},
        {"ordered and definition lists", Repeat("<ol><li><dl><dd>", 500) + "deep", "ol", limits.MaxListNesting},
        {"4000 divisions", Repeat("<div>x", 4000) + "deep", "div", limits.MaxNesting},
        {"4000 quotes", Repeat("<blockquote>", 4000) + "deep", "blockquote", limits.MaxNesting},
        {"4000 fonts", Repeat("<font color=red>", 4000) + "deep", "font", limits.MaxNesting},
    };
    for (const auto& c : cases) {
        const TBoundedRichText bounded = BoundRichText(c.Html);
        EXPECT_TRUE(bounded.Flattened) << c.Name;
        EXPECT_FALSE(bounded.AsText) << c.Name;
        EXPECT_LE(Nesting(bounded.Html, c.Element), c.Cap) << c.Name;
        EXPECT_NE(bounded.Html.find("deep"), std::string::npos) << c.Name;
    }
}

TEST(BoundedRichText, CountsOfCellsItemsPicturesAndSpansAreCapped) {
    const TRichTextLimits limits;
    const std::string cells = "<table><tr>" + Repeat("<td>x</td>", 3000) + "</tr></table>";
    const std::string items = "<ul>" + Repeat("<li>x", 5000) + "</ul>";
    const std::string pictures = Repeat("<img src=\"x.png\">", 300);
    const std::string spans = "<table><tr><td colspan=100000 rowspan='99999999999'>x<td COLSPAN = \"65\">y</table>";
    const TBoundedRichText boundedCells = BoundRichText(cells);
    EXPECT_EQ(Count(boundedCells.Html, "<td"), limits.MaxCells);
    EXPECT_EQ(Count(boundedCells.Html, "x"), 3000);
    const TBoundedRichText boundedItems = BoundRichText(items);
    EXPECT_EQ(Count(boundedItems.Html, "<li"), limits.MaxListItems);
    EXPECT_EQ(Count(boundedItems.Html, "x"), 5000);
    EXPECT_EQ(Count(BoundRichText(pictures).Html, "<img"), limits.MaxImages);
    const TBoundedRichText boundedSpans = BoundRichText(spans);
    EXPECT_EQ(boundedSpans.Html,
              "<table><tr><td colspan=\"64\" rowspan=\"64\">x</td><td colspan=\"64\">y</td></tr></table>");
    for (const TBoundedRichText* bounded : {&boundedCells, &boundedItems, &boundedSpans})
        EXPECT_TRUE(bounded->Flattened);
    // A table after the last cell allowed is flattened as a whole.
    const TBoundedRichText after = BoundRichText(cells + "<table><tr><td>later</td></tr></table>");
    EXPECT_EQ(Count(after.Html, "<table"), 1);
    EXPECT_NE(after.Html.find("later"), std::string::npos);
}

TEST(BoundedRichText, LongWordsGetBreakOpportunitiesAndKeepTheirCharacters) {
    const std::string word(64 * 1024, 'a');
    const std::string accented = Repeat("\xC3\xA9", 500);
    const std::string entities = Repeat("&nbsp;", 500);
    for (const std::string& html :
         {"<p>" + word + "</p>", "<p>" + word.substr(0, 100) + "<b>" + word.substr(0, 100) + "</b></p>", accented,
          entities}) {
        const TBoundedRichText bounded = BoundRichText(html);
        EXPECT_EQ(WithoutBreaks(bounded.Html), html);
        EXPECT_NE(bounded.Html.find(kBreak), std::string::npos);
    }
    EXPECT_LE(LongestWord(BoundRichText("<p>" + word + "</p>").Html), 80);
    // Characters and entities are never cut.
    const std::string accentedOut = BoundRichText(accented).Html;
    EXPECT_EQ(accentedOut.find(kBreak) % 2, 0u);
    const std::string entitiesOut = BoundRichText(entities).Html;
    EXPECT_EQ(entitiesOut.find(kBreak), 80u * 6);
    // Words of ordinary length are left alone.
    EXPECT_EQ(BoundRichText("<p>" + Repeat(std::string(79, 'b') + " ", 100) + "</p>").Html.find(kBreak),
              std::string::npos);
    EXPECT_EQ(BreakLongWords(std::string(200, 'c') + " d", 80),
              std::string(80, 'c') + kBreak + std::string(80, 'c') + kBreak + std::string(40, 'c') + " d");
    EXPECT_EQ(BreakLongWords("short words stay", 80), "short words stay");
    // A text broken once is kept as it is.
    const std::string broken = BreakLongWords(std::string(200, 'c') + " d", 80);
    EXPECT_EQ(BreakLongWords(broken, 80), broken);
}

TEST(BoundedRichText, ATextOverTheWorkBudgetShowsAsPlainText) {
    // Wide tables nested within the caps, every cell with text: over the
    // budget as a structure.
    std::string wide;
    for (int level = 0; level < 8; ++level)
        wide += "<table><tr>" + Repeat("<td>cell text</td>", 200) + "<td>";
    wide += "<script>alert(1)</script>deepest<!-- note -->";
    const TBoundedRichText bounded = BoundRichText(wide);
    EXPECT_TRUE(bounded.AsText);
    EXPECT_FALSE(bounded.OverBudget);
    EXPECT_EQ(bounded.Html.find("<t"), std::string::npos);
    EXPECT_EQ(bounded.Html.find("alert"), std::string::npos);
    EXPECT_EQ(bounded.Html.find("note"), std::string::npos);
    EXPECT_NE(bounded.Html.find("deepest"), std::string::npos);
    EXPECT_NE(bounded.Html.find("cell text"), std::string::npos);
    // Plain text too large for the budget is said so.
    TRichTextLimits small;
    small.MaxLayoutWork = 1000;
    const TBoundedRichText large = BoundRichText("<p>" + Repeat("words ", 1000) + "</p>", small);
    EXPECT_TRUE(large.AsText);
    EXPECT_TRUE(large.OverBudget);
}

// Past the budget even as plain text, the text is cut where the budget
// ends: what is kept is within it and is the text's beginning, however
// long the rest (a post may be as long as a remote call's frame).
TEST(BoundedRichText, PlainTextOverTheBudgetIsCutWhereTheBudgetEnds) {
    TRichTextLimits small;
    small.MaxLayoutWork = 1000;
    const TRichTextLimits program;
    const struct {
        const char* Name;
        std::string Html;
        const TRichTextLimits& Limits;
        std::string Start;
    } cases[] = {
        {"a paragraph", "<p>" + Repeat("words ", 1000) + "</p>", small, "words words"},
        {"lines", Repeat("<div>line</div>", 500), small, "line<div></div>line"},
        {"marks", "<p>" + Repeat("a\xCC\x81", 1000) + "</p>", small,
         "a\xCC\x81"
         "a\xCC\x81"},
        {"a post of 16 MB", "<p>" + Repeat("Disconnect the battery. ", 700000) + "</p>", program,
         "Disconnect the battery. Disconnect"},
    };
    for (const auto& c : cases) {
        const TBoundedRichText bounded = BoundRichText(c.Html, c.Limits);
        EXPECT_TRUE(bounded.AsText) << c.Name;
        EXPECT_TRUE(bounded.OverBudget) << c.Name;
        EXPECT_LE(bounded.LayoutWork, c.Limits.MaxLayoutWork) << c.Name;
        // Cut at the budget's end, not far short of it.
        EXPECT_GT(bounded.LayoutWork + 64, c.Limits.MaxLayoutWork) << c.Name;
        EXPECT_LE(bounded.Html.size(), 4 * c.Limits.MaxLayoutWork) << c.Name;
        EXPECT_EQ(bounded.Html.rfind(c.Start, 0), 0u) << c.Name << ": " << bounded.Html.substr(0, 40);
    }
}

// A character reference is written in the one form every reader takes as
// that character ("&#769;"), whether it came with its ";" or without it; a
// "&" that begins none is written as "&amp;", so that text after dropped
// markup cannot join it into one.
TEST(BoundedRichText, ReferencesAreWrittenInTheFormTheReaderTakes) {
    const struct {
        std::string Html;
        std::string Expected;
    } cases[] = {
        {"a&#769;b&#x301;c", "a&#769;b&#769;c"},
        {"a&#769", "a&#769;"},
        {"a&#X301z", "a&#769;z"},
        {"a&#000769;", "a&#769;"},
        {"R&D &amp; AT&T", "R&amp;D &amp; AT&amp;T"},
        {"&#0; &#xD800; &#1114112; &#; &#x;", "&amp;#0; &amp;#xD800; &amp;#1114112; &amp;#; &amp;#x;"},
        {"a&<!-- dropped -->#769;", "a&amp;#769;"},
        {"a&#7<script>x</script>69;", "a&#7;69;"},
        {"&eacute; &unknown; &nbsp", "&eacute; &unknown; &amp;nbsp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoundRichText(c.Html).Html, c.Expected) << c.Html;
        EXPECT_EQ(BoundRichText(c.Expected).Html, c.Expected) << c.Html;
    }
}

// The runs of one script and direction a text is laid out in: letters of
// one alphabet with their accents, spaces, punctuation and digits are one;
// a change of alphabet, a number among right-to-left letters and a bidi
// mark each begin another.
TEST(BoundedRichText, TextIsPricedByItsRunsOfScriptAndDirection) {
    const auto changes = [](std::string_view text) {
        TScriptRuns runs;
        int count = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t length = Utf8CharacterLength(text, at);
            count += runs.Begins(CodePointOfTextUnit(text.substr(at, length))) ? 1 : 0;
            at += length;
        }
        return count;
    };
    const std::string arabic = "\xD8\xB9\xD8\xB1";
    const struct {
        const char* Name;
        std::string Text;
        int Changes;
    } cases[] = {
        {"accented Latin", "caf\xC3\xA9, d\xC3\xA9j\xC3\xA0 vu: 12 euros", 0},
        {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, 12", 0},
        {"Latin and Cyrillic", "ab \xD0\xB6\xD0\xB4 cd", 2},
        {"digits in Latin", "ab 12 cd", 0},
        {"a number among Arabic letters", arabic + " 12 " + arabic, 2},
        {"kana and kanji",
         "\xE3\x81\x93\xE3\x82\x8C\xE3\x81\xAF\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE"
         "\xE6\x96\x87\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82",
         4},
        {"bidi marks",
         "a\xE2\x80\x8F"
         "b\xE2\x80\x8F"
         "c",
         2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(changes(c.Text), c.Changes) << c.Name;
    // Letters of two alphabets in turn cost their runs: many times the
    // characters alone.
    const TRichTextLimits limits;
    const TBoundedRichText alternating = BoundRichText("<p>" + Repeat("a\xD0\xB6", 5000) + "</p>");
    const TBoundedRichText oneAlphabet = BoundRichText("<p>" + Repeat("ab", 5000) + "</p>");
    EXPECT_GE(alternating.LayoutWork, oneAlphabet.LayoutWork + 9999 * 16);
    EXPECT_TRUE(BoundRichText("<p>" + Repeat("a\xD0\xB6", 20000) + "</p>").AsText);
    EXPECT_LE(BoundRichText("<p>" + Repeat("a\xD0\xB6", 20000) + "</p>").LayoutWork, limits.MaxLayoutWork);
}

TEST(BoundedRichText, BrokenMarkupStaysText) {
    const struct {
        std::string Html;
        std::string Expected;
    } cases[] = {
        {"a < b", "a &lt; b"},
        {"x <table", "x &lt;table"},
        {"<1> <>", "&lt;1> &lt;>"},
        {"before<script>never", "before"},
        {"<!-- never ends", ""},
        {"<style>p{}</style>x", "x"},
        {"<b title=\"never closed>x</b>", "&lt;b title=\"never closed>x&lt;/b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoundRichText(c.Html).Html, c.Expected) << c.Html;
}

// The shapes that froze the post view and the preview page: grids far wider
// and longer than their cells (one row of 150 cells and 1,500 empty rows in
// 6.6 KB), grids widened by column and row spans, and 64 KB of style rules.
TEST(BoundedRichText, TablesAreWeighedByTheGridTheReaderBuilds) {
    const TRichTextLimits limits;
    const std::string wideAndEmpty =
        "<table><tr>" + Repeat("<td>c</td>", 150) + "</tr>" + Repeat("<tr></tr>", 1500) + "</table>end";
    ASSERT_GT(wideAndEmpty.size(), 6500u);
    std::string stairs = "<table>";
    for (int row = 0; row < 60; ++row)
        stairs += "<tr>" + Repeat("<td rowspan=64>s</td>", 30) + "</tr>";
    const struct {
        const char* Name;
        std::string Html;
    } cases[] = {
        {"150 cells and 1500 empty rows", wideAndEmpty},
        {"the same three times (22 KB)", Repeat(wideAndEmpty, 3)},
        {"empty rows before the wide one", "<table>" + Repeat("<tr>", 1500) + "<tr>" + Repeat("<td>c", 150) + "end"},
        {"row groups of empty rows", "<table><thead><tr>" + Repeat("<th>h", 100) + "<tbody>" +
                                         Repeat("<tr></tr>", 2000) + "<tfoot><tr><td>end</table>"},
        {"column spans", "<table>" + Repeat("<tr><td colspan=64>w</td></tr>", 40) + Repeat("<tr>", 2000) + "end"},
        {"row spans in stairs", stairs + "</table>end"},
        {"cells without rows", "<table>" + Repeat("<td colspan=100>x", 500) + Repeat("<tr>", 500) + "end"},
        {"tables side by side",
         Repeat("<table><tr>" + Repeat("<td>c", 40) + "</tr>" + Repeat("<tr>", 40) + "</table>", 20) + "end"},
        {"tables in cells", Repeat("<table><tr>" + Repeat("<td>c", 50) + Repeat("<tr>", 30) + "<td>", 6) + "end"},
    };
    for (const auto& c : cases) {
        const TBoundedRichText bounded = BoundRichText(c.Html);
        EXPECT_FALSE(bounded.AsText) << c.Name;
        EXPECT_LE(GridCells(bounded.Html), std::uint64_t(limits.MaxCells)) << c.Name;
        EXPECT_LE(bounded.LayoutWork, limits.MaxLayoutWork) << c.Name;
        EXPECT_EQ(WhyMarkupIsNotAllowed(bounded.Html, limits.MaxNesting), "") << c.Name;
        EXPECT_NE(bounded.Html.find("end"), std::string::npos) << c.Name;
        EXPECT_TRUE(bounded.Flattened) << c.Name;
    }
}

// A page's own look is kept: its style sheets, style attributes, classes
// and ids, in one plain form.
TEST(BoundedRichText, StyleSheetsAndStyleAttributesOfOrdinaryPagesAreKept) {
    const struct {
        std::string Html;
        std::string Expected;
    } cases[] = {
        {"<html><head><style type=text/css>\n/* the maker's look */\nh1 { COLOR: #003366; font-size: 18pt }\n"
         "p.note, td > b { color: red; margin-left: 2em !important }</style></head>"
         "<body><h1 id=top>Radio</h1><p class=note style='color:#00FF00;font-weight:bold'>Note</p></body></html>",
         "<style>h1 { color: #003366; font-size: 18pt }\np.note, td > b { color: red; margin-left: 2em "
         "!important }\n</style><html><body><h1 id=\"top\">Radio</h1><p class=\"note\" style=\"color: #00FF00; "
         "font-weight: bold\">Note</p></body></html>"},
        {"<p><a href=\"#wiring\">Wiring</a></p><h2><a name=\"wiring\">Wiring</a></h2>",
         "<p><a href=\"#wiring\">Wiring</a></p><h2><a name=\"wiring\">Wiring</a></h2>"},
        {"<p style=\"white-space: pre-wrap\">line one\nline two</p>",
         "<p style=\"white-space: pre-wrap\">line one\nline two</p>"},
        {"<font face=\"Calibri, verdana, arial, helvetica\" size=2>post</font>",
         "<font face=\"Calibri, verdana, arial, helvetica\" size=\"2\">post</font>"},
    };
    for (const auto& c : cases) {
        const TBoundedRichText bounded = BoundRichText(c.Html);
        EXPECT_EQ(bounded.Html, c.Expected);
        EXPECT_FALSE(bounded.StyleCut) << c.Html;
        EXPECT_FALSE(bounded.WithoutStyleSheets) << c.Html;
        EXPECT_EQ(WhyMarkupIsNotAllowed(bounded.Html, 48), "") << bounded.Html;
        EXPECT_EQ(BoundRichText(bounded.Html).Html, bounded.Html);
    }
}

// What costs Qt's style engine more than linear time, or reaches outside
// the text, is dropped; the declarations beside it stay.
TEST(BoundedRichText, StylesAreKeptWithinTheirCaps) {
    const TRichTextLimits limits;
    std::string selectors;
    while (selectors.size() < 64 * 1024)
        selectors += "div p span b i font td tr table ul li a " + std::to_string(selectors.size()) + ", ";
    std::string manyRules;
    for (int rule = 0; rule < 2000; ++rule)
        manyRules += ".c" + std::to_string(rule) + " { color: red }";
    const struct {
        const char* Name;
        std::string Html;
        std::string Kept;   // in the output
        std::string Absent; // not in the output
    } cases[] = {
        {"descendant selectors past the cap", "<style>" + selectors + "x { color: red }</style><p>kept</p>", "kept",
         "div p"},
        {"selectors within the cap", "<style>div p span b { color: red } div p span b i { color: blue }</style>x",
         "div p span b { color: red }", "blue"},
        {"imports and at-rules", "<style>@import url(/dev/zero); @media print { p { color: red } } b { color: green }",
         "b { color: green }", "import"},
        {"addresses", "<p style=\"background: url(/dev/zero); color: blue; list-style-image: url(x)\">x</p>",
         "color: blue", "url"},
        {"lines never wrapped",
         "<p style=\"white-space: nowrap; color: red\">a</p><pre style='white-space:pre'>b</pre>",
         "white-space: pre-wrap", "nowrap"},
        {"vast lengths", "<p style=\"margin: 99999px; padding: 4px\">x</p>", "padding: 4px", "99999"},
        {"vast fonts",
         "<b style=\"font-size: 900px\">b</b><i style=\"font-size: 40em\">i</i><u style=\"font-size: 12px\">",
         "font-size: 12px", "900"},
        {"unknown properties", "<p style=\"position: fixed; color: red; -qt-block-indent: 9999\">x</p>", "color: red",
         "position"},
        {"escapes and markup", "<style>p { color: \\72 ed } b { color: red }</style><p>x", "b { color: red }", "\\"},
        {"scripts and handlers", "<script>alert(1)</script><a href=x onclick=\"alert(2)\">click</a>", "click", "alert"},
        {"linked style sheet", "<link rel=stylesheet href=/dev/zero><p>after</p>", "after", "link"},
        {"frames and forms", "<iframe src=http://x></iframe><form action=x><input value=v>typed</form>", "typed",
         "input"},
        {"a base address", "<base href=\"http://elsewhere/\"><img src=\"smileys/a.gif\">seen", "seen", "base"},
    };
    for (const auto& c : cases) {
        const TBoundedRichText bounded = BoundRichText(c.Html);
        EXPECT_FALSE(bounded.AsText) << c.Name;
        EXPECT_EQ(WhyMarkupIsNotAllowed(bounded.Html, limits.MaxNesting), "") << c.Name << ": " << bounded.Html;
        EXPECT_NE(bounded.Html.find(c.Kept), std::string::npos) << c.Name << ": " << bounded.Html;
        EXPECT_EQ(Lower(bounded.Html).find(c.Absent), std::string::npos) << c.Name << ": " << bounded.Html;
    }
    // Rules past the cap, declarations past the cap.
    const TBoundedRichText rules = BoundRichText("<style>" + manyRules + "</style><p class=c1>x</p>");
    EXPECT_EQ(rules.StyleRules, limits.Style.MaxStyleRules);
    EXPECT_TRUE(rules.StyleCut);
    EXPECT_EQ(Count(BoundRichText("<p style=\"" + Repeat("color: red; ", 500) + "\">x</p>").Html, "color"),
              limits.Style.MaxDeclarations);
}

// A style sheet matched against more elements than the budget allows is
// dropped before the page's structure is: the page keeps its tables and
// style attributes.
TEST(BoundedRichText, StyleSheetsOverTheBudgetAreDroppedFirst) {
    const TRichTextLimits limits;
    std::string sheet = "<style>";
    for (int rule = 0; rule < 200; ++rule)
        sheet += "div div div .c" + std::to_string(rule) + " { color: red }\n";
    sheet += "</style>";
    const std::string page = sheet + Repeat("<div>", 40) + "<table><tr><td>cell</td></tr></table>" +
                             Repeat("<span style=\"color: blue\">x</span> ", 4000);
    const TBoundedRichText bounded = BoundRichText(page);
    EXPECT_TRUE(bounded.WithoutStyleSheets);
    EXPECT_FALSE(bounded.AsText);
    EXPECT_EQ(bounded.Html.find("<style"), std::string::npos);
    EXPECT_EQ(Count(bounded.Html, "<table"), 1);
    EXPECT_EQ(Count(bounded.Html, "color: blue"), 4000);
    EXPECT_LE(bounded.LayoutWork, limits.MaxLayoutWork);
    // Few elements: the same sheet is kept.
    const TBoundedRichText small = BoundRichText(sheet + Repeat("<div>", 40) + "<span class=c1>x</span>");
    EXPECT_FALSE(small.WithoutStyleSheets);
    EXPECT_EQ(small.StyleRules, 200);
}

// Each distinct font family costs a font resolution: past a few, later
// faces are dropped (their text stays, in the font around it); a face list
// keeps its first few names.
TEST(BoundedRichText, FontFamiliesAreFewWhateverTheFacesNamed) {
    const TRichTextLimits limits;
    std::string faces;
    std::string families;
    for (int face = 0; face < 8000; ++face) {
        faces += "<font face=\"Face" + std::to_string(face) + "\">w" + std::to_string(face) + "</font> ";
        families += "<span style=\"font-family: 'Family " + std::to_string(face) + "', serif\">w</span> ";
    }
    const struct {
        const char* Name;
        std::string Html;
    } cases[] = {
        {"2200 faces (64 KB)", faces.substr(0, faces.find("w2200"))},
        {"8000 faces (231 KB)", faces},
        {"8000 style families", families},
        {"one long face list", "<font face=\"" + Repeat("Arial, Face, ", 5000) + "Last\">x</font>"},
        {"a style sheet of families",
         "<style>" + Repeat("b { font-family: One, Two, Three, Four, Five, Six }", 100) + "</style><b>x</b>"},
    };
    for (const auto& c : cases) {
        const TBoundedRichText bounded = BoundRichText(c.Html);
        EXPECT_LE(bounded.FontFamilies, limits.Style.MaxFontFamilies) << c.Name;
        EXPECT_LE(bounded.LayoutWork, limits.MaxLayoutWork) << c.Name;
        // 8000 font elements are over the budget as elements: plain text.
        EXPECT_TRUE(bounded.StyleCut || bounded.AsText) << c.Name;
        EXPECT_EQ(WhyMarkupIsNotAllowed(bounded.Html, limits.MaxNesting), "") << c.Name;
    }
    // The text of every face is kept, the first faces as named.
    const TBoundedRichText bounded = BoundRichText(cases[0].Html);
    EXPECT_FALSE(bounded.AsText);
    EXPECT_NE(bounded.Html.find("<font face=\"Face0\">w0</font>"), std::string::npos);
    EXPECT_NE(bounded.Html.find("<font>w2199</font>"), std::string::npos);
    EXPECT_EQ(Count(bounded.Html, "face="), limits.Style.MaxFontFamilies);
}

// A character keeps a few marks (accents, points, joiners); the rest of a
// stack of thousands is dropped, in markup, entities and plain text alike.
TEST(BoundedRichText, MarksAfterACharacterAreCapped) {
    const TRichTextLimits limits;
    const std::string acute = "\xCC\x81"; // U+0301
    const std::string vietnamese = "Vi\xE1\xBB\x87t Nam Ti\xC3\xAA\xCC\x81ng";
    const std::string devanagari = "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80";
    const struct {
        const char* Name;
        std::string Html;
        int Kept; // marks kept in a row
    } cases[] = {
        {"one letter with 32000 marks", "<p>a" + Repeat(acute, 32000) + "b</p>", limits.MaxMarksPerBase},
        {"marks as references", "a" + Repeat("&#769;&#x301;", 16000), limits.MaxMarksPerBase},
        {"marks across elements", "a" + Repeat("<b>" + acute + "</b>", 5000), limits.MaxMarksPerBase},
        {"marks without a letter", "<td>" + Repeat(acute, 5000), limits.MaxMarksPerBase},
        {"joiners", "x" + Repeat("\xE2\x80\x8D", 5000), limits.MaxMarksPerBase},
        // Broken sequences that a dropped tag would join into marks.
        {"halves of marks around tags", "a" + acute + Repeat("\xCC<g>\x81", 5000), 1},
        {"accented words", vietnamese + " " + devanagari, 1},
    };
    for (const auto& c : cases) {
        const TBoundedRichText bounded = BoundRichText(c.Html);
        EXPECT_FALSE(bounded.AsText) << c.Name;
        EXPECT_LE(bounded.LayoutWork, limits.MaxLayoutWork) << c.Name;
        const int marks = Count(bounded.Html, acute) + Count(bounded.Html, "&#769;") + Count(bounded.Html, "&#x301;") +
                          Count(bounded.Html, "\xE2\x80\x8D");
        EXPECT_EQ(marks, c.Kept) << c.Name;
        EXPECT_EQ(bounded.StyleCut, c.Kept == limits.MaxMarksPerBase) << c.Name;
    }
    // A broken sequence is written as the replacement character the reader
    // shows, so that no dropped tag joins its bytes with later ones.
    EXPECT_EQ(BoundRichText("\xD7<g>\x81" + acute + " \xE2\x82<g>\xAC \xC0\xAF").Html,
              "\xEF\xBF\xBD\xEF\xBF\xBD" + acute + " \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD");
    // Ordinary accented text is kept as it is, with no break inside a letter.
    const std::string accented = "<p>" + Repeat(vietnamese + " " + devanagari + " ", 50) + "</p>";
    EXPECT_EQ(BoundRichText(accented).Html, accented);
    EXPECT_EQ(BoundPlainText("a" + Repeat(acute, 32000) + "\nb"), "a" + Repeat(acute, limits.MaxMarksPerBase) + "\nb");
    EXPECT_EQ(BoundPlainText(vietnamese), vietnamese);
}

// Tags are read as the HTML reader reads them and written so that it reads
// exactly what was counted: a quoted ">" does not end a tag, a repeated
// attribute counts once, a tag that never ends is text.
TEST(BoundedRichText, TagsAreWrittenAsTheReaderReadsThem) {
    const struct {
        std::string Html;
        std::string Expected;
    } cases[] = {
        {"<a title=\"x><table>\" href=u>t</a>", "<a title=\"x&gt;&lt;table&gt;\" href=\"u\">t</a>"},
        {"<table><tr><td colspan=1 colspan=64 rowspan=3x>c</table>",
         "<table><tr><td colspan=\"1\">c</td></tr></table>"},
        {"<FONT COLOR=red Face='Arial'>f</FONT>", "<font color=\"red\" face=\"Arial\">f</font>"},
        {"<td>no table</td>", " no table"},
        {"<table>before<td>in</table>", "<table><tr><td>before</td><td>in</td></tr></table>"},
        {"<p>a<p>b</p></p>", "<p>a</p><p>b</p>"},
        {"<b><i>x</b>y</i>", "<b><i>x</i></b>y"},
        {"<ul><li>a<table><tr><td>b<li>c</ul>", "<ul><li>a<table><tr><td>b<li>c</li></td></tr></table></li></ul>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoundRichText(c.Html).Html, c.Expected) << c.Html;
}

// Generated markup of every kind the bounds know, in sizes up to the
// largest post: whatever comes in, what goes out holds only allowed markup,
// keeps its grids and work within the budget, and keeps its words.
TEST(BoundedRichText, AnyMarkupStaysWithinTheBudget) {
    const TRichTextLimits limits;
    for (std::uint32_t round = 0; round < 200; ++round) {
        const std::size_t size = std::size_t(1) << (8 + round % 9); // 256 bytes to 64 KB
        const test::TGeneratedRichText generated = test::GenerateRichText(round, size);
        const std::string& html = generated.Html;
        const std::vector<std::string>& words = generated.Words;
        const TBoundedRichText bounded = BoundRichText(html);
        const std::string context = "round " + std::to_string(round) + " (" + std::to_string(size) + " bytes)";
        EXPECT_TRUE(bounded.LayoutWork <= limits.MaxLayoutWork || bounded.OverBudget) << context;
        EXPECT_LE(GridCells(bounded.Html), std::uint64_t(limits.MaxCells)) << context;
        EXPECT_EQ(WhyMarkupIsNotAllowed(bounded.Html, limits.MaxNesting), "") << context;
        EXPECT_LE(Count(bounded.Html, "<img"), limits.MaxImages) << context;
        // In their order, as the text keeps it.
        std::size_t at = 0;
        for (const std::string& word : words) {
            at = bounded.Html.find(word + " ", at);
            ASSERT_NE(at, std::string::npos) << context << ": " << word;
        }
    }
}

} // namespace
} // namespace torvane
