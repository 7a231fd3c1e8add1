// Bounded rich text as Qt reads it: the grids, nestings, pictures, font
// families, marks and work of the document Qt builds from the bound's output
// stay within the bound's limits, and the grids are the ones the bound
// counted.
#include <QTextDocument>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HostileRichText.h"
#include "tests/support/RichTextDocument.h"
#include "tests/utils/GeneratedRichText.h"
#include "utils/BoundedRichText.h"

namespace torvane {
namespace {

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

test::TRichTextDocumentMeasure ExpectWithinLimits(const TBoundedRichText& bounded, const std::string& context) {
    const TRichTextLimits limits;
    const test::TRichTextDocumentMeasure measure = test::MeasureRichTextDocument(QString::fromStdString(bounded.Html));
    EXPECT_LE(measure.FontFamilies, limits.Style.MaxFontFamilies) << context;
    EXPECT_LE(measure.LongestMarkRun, limits.MaxMarksPerBase) << context;
    EXPECT_LE(measure.GridCells, std::uint64_t(limits.MaxCells)) << context;
    if (!bounded.AsText) {
        EXPECT_EQ(measure.GridCells, bounded.GridCells) << context;
    }
    EXPECT_LE(measure.DeepestTables, limits.MaxTableNesting) << context;
    EXPECT_LE(measure.Images, limits.MaxImages) << context;
    EXPECT_LE(measure.LongestList, limits.MaxListItems) << context;
    // A text over the budget even as plain text is cut at it.
    EXPECT_LE(measure.WorkFloor, limits.MaxLayoutWork) << context;
    EXPECT_LE(measure.LongestBlock, limits.MaxParagraphChars) << context;
    return measure;
}

TEST(BoundedRichTextLayout, TheWorstKnownShapesBuildTheGridsCounted) {
    std::string stairs = "<table>";
    for (int row = 0; row < 60; ++row)
        stairs += "<tr>" + Repeat("<td rowspan=64 colspan=3>s</td>", 30) + "</tr>";
    const std::string wideAndEmpty =
        "<table><tr>" + Repeat("<td>c</td>", 150) + "</tr>" + Repeat("<tr></tr>", 1500) + "</table>";
    const struct {
        const char* Name;
        std::string Html;
    } cases[] = {
        {"150 cells and 1500 empty rows", wideAndEmpty},
        {"the same three times", Repeat(wideAndEmpty, 3)},
        {"column spans", "<table>" + Repeat("<tr><td colspan=64>w</td></tr>", 40) + Repeat("<tr>", 2000)},
        {"row spans in stairs", stairs},
        {"cells without rows", "<table>" + Repeat("<td colspan=100>x", 500) + Repeat("<tr>", 500)},
        {"text between rows", "<table>" + Repeat("<tr>text between", 3000)},
        {"tables in cells", Repeat("<table><tr>" + Repeat("<td>c", 50) + Repeat("<tr>", 30) + "<td>", 10)},
        {"items in a cell of a full list", "<ul>" + Repeat("<li>x", 999) + "<table><tr><td>" + Repeat("<li>y", 50)},
        {"items in a definition in a full list",
         "<ul>" + Repeat("<li>x", 990) + "<li><dl><dt>t<dd>" + Repeat("<li>y", 50) + "</dl>"},
        {"definitions in a cell of a list", "<dl><dt>t<dd><table><tr><td><dd>d<dt>u</table>" + Repeat("<tr>", 3000)},
        // Qt reads a stray byte after a mark's own bytes as a character of
        // its own: the mark before it is still one of the run.
        {"marks beside stray bytes",
         "<p>a" + Repeat("\xCC\x81", 8) + "\xCC\x81\x81" + Repeat("\xCC\x81", 20) + "\x81\x81\xCC\x81</p>"},
        {"style soup", "<style>" + Repeat("td td td td p b i { margin: 1px } ", 2000) + "</style>" +
                           Repeat("<table><tr><td><p><b><i>x</i></b></p></td></tr></table>", 200)},
    };
    for (const auto& c : cases)
        ExpectWithinLimits(BoundRichText(c.Html), c.Name);
}

// The reader drops a table that gets no cell, so the text before and after
// it make one block: the paragraph cap counts them together.
TEST(BoundedRichTextLayout, TextAroundATableWithoutCellsIsOneParagraph) {
    const std::string half = Repeat("word ", 3000); // 15,000 characters, under the cap
    const struct {
        const char* Name;
        std::string Html;
    } cases[] = {
        {"a blank table", half + "<table> </table>" + half},
        {"a table of empty rows", half + "<table><tr></tr><tr></tr></table>" + half},
        {"a word across the table", Repeat("x", 70) + "<table></table>" + Repeat("y", 70)},
        {"many of them", Repeat(Repeat("word ", 600) + "<table> </table>", 40)},
    };
    for (const auto& c : cases) {
        const test::TRichTextDocumentMeasure measure = ExpectWithinLimits(BoundRichText(c.Html), c.Name);
        EXPECT_GT(measure.LongestBlock, 0) << c.Name;
    }
}

// Qt splits a font shorthand's families at every comma of the value, also
// before the size and in the line height: each of those words names a
// family too.
TEST(BoundedRichTextLayout, FamiliesHiddenAroundAFontShorthandsSizeAreCounted) {
    std::string beforeTheSize;
    std::string inTheLineHeight;
    for (int face = 0; face < 40; ++face) {
        const std::string name = "Face" + std::to_string(face);
        beforeTheSize += "<span style=\"font: bo," + name + " 12px Verdana\">w</span> ";
        inTheLineHeight += "<span style=\"font: bold 12px/1," + name + " Verdana\">w</span> ";
    }
    ExpectWithinLimits(BoundRichText(beforeTheSize), "words before the size");
    ExpectWithinLimits(BoundRichText(inTheLineHeight), "in the line height");
    // A shorthand as people write it keeps its style, weight and families.
    const TBoundedRichText ordinary =
        BoundRichText("<p style=\"font: italic small-caps bold 12px/1.4 Verdana, serif\">w</p>");
    EXPECT_NE(ordinary.Html.find("font: italic small-caps bold 12px/1.4 Verdana, serif"), std::string::npos)
        << ordinary.Html;
}

TEST(BoundedRichTextLayout, AnyMarkupBuildsWithinTheLimits) {
    for (std::uint32_t round = 0; round < 60; ++round) {
        const std::size_t size = std::size_t(1) << (8 + round % 7); // 256 bytes to 16 KB
        ExpectWithinLimits(BoundRichText(test::GenerateRichText(1000 + round, size).Html),
                           "round " + std::to_string(round));
    }
}

// Thousands of font faces, a letter under 32,000 marks, style sheets at and
// past the caps, lines that never wrap: Qt's document asks for a few
// families, holds a few marks after a letter, wraps every line, and keeps
// the text.
TEST(BoundedRichTextLayout, HostileLooksBuildWithinTheLimits) {
    for (const test::THostileRichText& page : test::HostileLookPages()) {
        const TBoundedRichText bounded = BoundRichText(page.Html);
        EXPECT_FALSE(bounded.OverBudget) << page.Name;
        const test::TRichTextDocumentMeasure measure = ExpectWithinLimits(bounded, page.Name);
        EXPECT_EQ(measure.UnwrappedBlocks, 0) << page.Name;
        QTextDocument document;
        document.setHtml(QString::fromStdString(bounded.Html));
        EXPECT_TRUE(document.toPlainText().contains("end")) << page.Name;
    }
}

// Long texts: one paragraph of megabytes, and short lines the reader makes
// a block of each (preformatted, kept by a style or by a style sheet that
// comes after them, written as references, parted by paragraph separators).
// Qt's document of what is kept is within the budget (its blocks counted),
// no block is longer than the paragraph cap, and the text's beginning stays.
TEST(BoundedRichTextLayout, LongTextsBuildWithinTheBudgetAndTheParagraphCap) {
    for (const test::THostileRichText& page : test::HostileLongTexts()) {
        const TBoundedRichText bounded = BoundRichText(page.Html);
        const test::TRichTextDocumentMeasure measure = ExpectWithinLimits(bounded, page.Name);
        EXPECT_GT(measure.Blocks, 1) << page.Name;
        QTextDocument document;
        document.setHtml(QString::fromStdString(bounded.Html));
        EXPECT_TRUE(document.toPlainText().startsWith("begin")) << page.Name;
    }
    // Within the budget, a long paragraph is kept whole but in blocks.
    TRichTextLimits limits;
    limits.MaxLayoutWork = 10'000'000;
    const std::string paragraph = test::OneParagraph(200000);
    const TBoundedRichText bounded = BoundRichText("<p>" + paragraph + "</p>", limits);
    EXPECT_FALSE(bounded.OverBudget);
    const test::TRichTextDocumentMeasure measure = test::MeasureRichTextDocument(QString::fromStdString(bounded.Html));
    EXPECT_LE(measure.LongestBlock, limits.MaxParagraphChars);
    EXPECT_GE(measure.Blocks, int(paragraph.size()) / limits.MaxParagraphChars);
    QTextDocument document;
    document.setHtml(QString::fromStdString(bounded.Html));
    EXPECT_EQ(document.toPlainText().remove(QChar(0x200B)).replace('\n', ' ').simplified(),
              QString::fromStdString(paragraph).simplified());
}

// Marks written as references, the last without its ";" (Qt reads one at
// the end of a text all the same), or made by text that dropped markup
// joins to a "&": no more marks after a character than allowed.
TEST(BoundedRichTextLayout, MarksWrittenAsReferencesAreCappedWithOrWithoutTheirSemicolon) {
    const TRichTextLimits limits;
    const std::string acute = "&#769;";
    const std::string kept = "a" + test::RepeatText(acute, limits.MaxMarksPerBase);
    const struct {
        const char* Name;
        std::string Html;
    } cases[] = {
        {"a last reference without its ';'", kept + "&#769"},
        {"a last hexadecimal reference without its ';'", kept + "&#x301"},
        {"references without their ';'", "a" + test::RepeatText("&#769", 40)},
        {"a reference joined across a comment", kept + "&<!-- -->#769;"},
        {"a reference joined across a script", kept + "&#7<script></script>69;"},
    };
    for (const auto& c : cases) {
        const test::TRichTextDocumentMeasure measure =
            test::MeasureRichTextDocument(QString::fromStdString(BoundRichText(c.Html).Html));
        EXPECT_LE(measure.LongestMarkRun, limits.MaxMarksPerBase) << c.Name;
    }
    // The fuzzer's finding, with its small limits.
    TRichTextLimits small;
    small.MaxMarksPerBase = 2;
    EXPECT_LE(test::MeasureRichTextDocument(QString::fromStdString(BoundRichText("1&#769;&#769;&#769", small).Html))
                  .LongestMarkRun,
              2);
}

} // namespace
} // namespace torvane
