// The bounds put on untrusted HTML before it is laid out: what is kept, what
// is flattened, and that the text stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "utils/BoundedRichText.h"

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

std::string WithoutBreaks(std::string text) {
    for (std::size_t at = text.find(kBreak); at != std::string::npos; at = text.find(kBreak, at))
        text.erase(at, kBreak.size());
    return text;
}

int LongestWord(const std::string& text) {
    int longest = 0;
    int current = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, kBreak.size(), kBreak) == 0 || text[at] == ' ' || text[at] == '<' || text[at] == '>') {
            current = 0;
            at += text[at] == '\xE2' ? kBreak.size() - 1 : 0;
            continue;
        }
        longest = std::max(longest, ++current);
    }
    return longest;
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
        {"tables in lists in tables", Repeat("<table><tr><td><ul><li>", 30) + "deep", "table", limits.MaxTableNesting},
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

} // namespace
} // namespace torvane
