// Posts written to hurt their readers: quotes nested far deeper than the view
// nests tables, a body the rules cannot convert, and posts far longer than
// the view lays out, among ordinary posts.
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "community/core/ForumLabels.h"
#include "community/core/PostPage.h"
#include "community/core/hvForumThreads.h"
#include "community/core/uThreadFormatting.h"
#include "community/fThread.h"
#include "tests/community/ForumViewsFixture.h"
#include "tests/support/HostileRichText.h"
#include "tests/support/RichTextDocument.h"
#include "utils/BoundedRichText.h"

namespace torvane::test {
namespace {

class HostilePosts : public ForumViewsFixture {};

// How deep frames (tables among them) nest in a laid-out document.
int FrameDepth(const QTextFrame* frame) {
    int deepest = 0;
    for (const QTextFrame* child : frame->childFrames())
        deepest = std::max(deepest, 1 + FrameDepth(child));
    return deepest;
}

std::string NestedQuotes(int levels) {
    std::string body = "deepest words";
    for (int level = levels; level >= 1; --level)
        body = "[QUOTE=x]" + std::to_string(level) + " " + body + "[/QUOTE]";
    return body;
}

TEST_F(HostilePosts, DeeplyNestedQuotesLayOutWithABoundedNestingAndKeepTheirText) {
    for (const int levels : {7, 60}) {
        ThvThread post;
        post.SetAuthor("mallory");
        post.SetCreateDate("3/14/2015 11:40:00 AM");
        post.SetBody(NestedQuotes(levels));
        TThreadFrame frame;
        frame.resize(700, 300);
        frame.ShowThread(&post);
        QTextDocument* document = frame.Viewer()->document();
        EXPECT_GT(document->size().height(), 0) << levels;
        EXPECT_LE(FrameDepth(document->rootFrame()), static_cast<int>(3 * kMaxQuoteDepth)) << levels;
        const QString text = document->toPlainText();
        EXPECT_TRUE(text.contains("deepest words")) << levels;
        EXPECT_TRUE(text.contains(QString::number(levels) + " deepest words")) << levels;
    }
}

// How deep lists nest in a laid-out document (a nested list is indented
// one step further).
int ListDepth(const QTextDocument& document) {
    int deepest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (const QTextList* list = block.textList())
            deepest = std::max(deepest, list->format().indent());
    return deepest;
}

// The longest run of characters without a blank or a break opportunity.
int LongestWord(const QString& text) {
    int longest = 0;
    int current = 0;
    for (const QChar c : text) {
        current = c.isSpace() || c == QChar(0x200B) ? 0 : current + 1;
        longest = std::max(longest, current);
    }
    return longest;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Raw markup in a body: tables, lists and words far past what the view lays
// out in time are flattened and broken, and their text stays.
TEST_F(HostilePosts, RawNestingAndLongWordsAreBoundedBeforeLayout) {
    const std::string tables = Repeat("<table><tr><td>", 22) + "x" + Repeat("</td></tr></table>", 22);
    ASSERT_EQ(tables.size(), 727u);
    const struct {
        const char* Name;
        std::string Body;
        const char* Text;
    } cases[] = {
        {"22 tables", tables, "x"},
        {"22 tables in a quote", "[QUOTE=x]" + tables + "[/QUOTE]", "x"},
        {"nested lists", Repeat("<ul><li>level ", 2000) + "bottom", "bottom"},
        {"a long word", std::string(64 * 1024 - 8, 'w') + " end", "end"},
    };
    for (const auto& c : cases) {
        ThvThread post;
        post.SetAuthor("mallory");
        post.SetCreateDate("3/14/2015 11:40:00 AM");
        post.SetBody(c.Body);
        TThreadFrame frame;
        frame.resize(700, 300);
        frame.ShowThread(&post);
        QTextDocument* document = frame.Viewer()->document();
        EXPECT_GT(document->size().height(), 0) << c.Name;
        EXPECT_LE(FrameDepth(document->rootFrame()), 8) << c.Name;
        EXPECT_LE(ListDepth(*document), 8) << c.Name;
        const QString text = document->toPlainText();
        EXPECT_LE(LongestWord(text), 80) << c.Name;
        EXPECT_TRUE(text.contains(c.Text)) << c.Name;
    }
}

TEST_F(HostilePosts, APostThatCannotBeConvertedShowsAsTextAndTheNextOneAsUsual) {
    ThvThread broken;
    broken.SetBody("before<edited><editID>Site Administrator</editID><editDate>not a date</editDate></edited>");
    ThvThread next;
    next.SetBody("[QUOTE=Ann]hi[/QUOTE]fine");
    TThreadFrame first;
    first.ShowThread(&broken);
    TThreadFrame second;
    second.ShowThread(&next);
    const QString shown = first.Viewer()->document()->toPlainText();
    EXPECT_TRUE(shown.contains("before<edited><editID>Site Administrator</editID>")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Edited by"));
    EXPECT_TRUE(second.Viewer()->document()->toPlainText().contains("Ann wrote:"));
}

// A post shown as its text keeps the lines it was written in, and its
// blanks.
TEST_F(HostilePosts, APostShownAsTextKeepsItsLineBreaks) {
    ThvThread broken;
    broken.SetBody("line one\nline two\r\n  indented<edited><editDate>not a date</editDate></edited>");
    TThreadFrame frame;
    frame.resize(700, 300);
    frame.ShowThread(&broken);
    QTextDocument& document = *frame.Viewer()->document();
    const QString text = document.toPlainText();
    const int one = text.indexOf("line one");
    const int two = text.indexOf("line two");
    const int indented = text.indexOf("  indented");
    ASSERT_GE(one, 0) << text.toStdString();
    ASSERT_GT(two, one) << text.toStdString();
    ASSERT_GT(indented, two) << text.toStdString();
    // Each on a line of its own as laid out.
    const auto lineOf = [&](int position) {
        const QTextBlock block = document.findBlock(position);
        return std::make_pair(block.blockNumber(),
                              block.layout()->lineForTextPosition(position - block.position()).lineNumber());
    };
    EXPECT_NE(lineOf(one), lineOf(two));
    EXPECT_NE(lineOf(two), lineOf(indented));
}

// The forum's own markup passes the bound as it is: quotes (nested too),
// smileys, highlighted search hits, edit stamps, the program's signature and
// the author's signature make the same document with and without the bound.
TEST_F(HostilePosts, OrdinaryPostsLookAsTheyDidWithoutTheBound) {
    const struct {
        const char* Body;
        const char* Search;
    } posts[] = {
        {"[QUOTE=Ann]The <b>amp</b> fits.[/QUOTE]Thanks, it does.<br><br>Wired it &amp; tested.", ""},
        {"[QUOTE=Bob][QUOTE=Ann]first[/QUOTE]second[/QUOTE]third", "second"},
        {"Look <IMG src=\"smileys/smile.gif\"> and <img SRC=\"/images/dash.jpg\"> &lt;here&gt;", "here"},
        {"Fixed.<edited><editID>bob</editID><editDate>42000.5</editDate></edited>"
         "<appsig><br><br><i>Posted from Quillmark, Inc. Torvane</i></appsig>",
         ""},
        {"<font color=\"#FF0000\" size=\"3\">Red</font> <u>under</u> <a href=\"http://example.com/\">link</a>"
         "<ul><li>one<li>two</ul><table border=1><tr><td>a<td>b</table>",
         "under"},
    };
    for (const auto& c : posts) {
        ThvThread post;
        post.SetBody(c.Body);
        post.SetShowSignature(true);
        post.SetSignature("<i>Ann's</i> shop");
        const std::string page = FormatThreadHtml(post, c.Search);
        QTextDocument original;
        original.setHtml(QString::fromStdString(page));
        QTextDocument bounded;
        bounded.setHtml(QString::fromStdString(BoundRichText(page).Html));
        EXPECT_EQ(bounded.toHtml().toStdString(), original.toHtml().toStdString()) << c.Body;
    }
}

// Posts whose grids Qt would build far larger than their cells, and posts
// that style themselves, as the post view shows them: grids within the cap,
// styles within theirs (a colour kept, a vast font not).
TEST_F(HostilePosts, WideEmptyGridsAndStylesAreBoundedInThePostView) {
    const TRichTextLimits limits;
    const std::string wideAndEmpty =
        "<table><tr>" + Repeat("<td>c</td>", 150) + "</tr>" + Repeat("<tr></tr>", 1500) + "</table>";
    const struct {
        const char* Name;
        std::string Body;
    } cases[] = {
        {"150 cells and 1500 empty rows", wideAndEmpty + "after"},
        {"spans over empty rows",
         "<table>" + Repeat("<tr><td colspan=64 rowspan=64>w", 40) + Repeat("<tr>", 2000) + "</table>after"},
        {"a style sheet", "<style>b, td b { color: #FF0000; font-size: 900px }</style><b>after</b>"},
        {"style attributes", "<p style=\"color: #FF0000; font-size: 900px\"><b style=\"color: #FF0000\">after</b></p>"},
    };
    for (const auto& c : cases) {
        ThvThread post;
        post.SetAuthor("mallory");
        post.SetCreateDate("3/14/2015 11:40:00 AM");
        post.SetBody(c.Body);
        TThreadFrame frame;
        frame.resize(700, 300);
        frame.ShowThread(&post);
        const QTextDocument& document = *frame.Viewer()->document();
        EXPECT_LE(MeasureRichTextDocument(document).GridCells, std::uint64_t(limits.MaxCells)) << c.Name;
        const QString text = document.toPlainText();
        const int after = text.indexOf("after");
        ASSERT_GE(after, 0) << c.Name;
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        cursor.setPosition(after + 1);
        if (std::string(c.Name).find("style") != std::string::npos) {
            EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0xFF, 0, 0)) << c.Name;
        }
        EXPECT_LT(cursor.charFormat().font().pointSizeF(), 40) << c.Name;
        EXPECT_LT(cursor.charFormat().font().pixelSize(), 40) << c.Name;
    }
}

// Posts that make Qt's fonts, shaping or style engine slow, in the post
// view: a few font families (the page's own among them), a few marks after
// a letter, every line wrapped, the text kept.
TEST_F(HostilePosts, HostileLooksAreLaidOutWithinTheBudgetInThePostView) {
    const TRichTextLimits limits;
    for (const THostileRichText& hostile : HostileLookPages()) {
        ThvThread post;
        post.SetAuthor("mallory");
        post.SetCreateDate("3/14/2015 11:40:00 AM");
        post.SetBody(hostile.Html);
        const TBoundedRichText bounded = BoundRichText(FormatThreadHtml(post, ""));
        EXPECT_FALSE(bounded.OverBudget) << hostile.Name;
        EXPECT_LE(bounded.LayoutWork, limits.MaxLayoutWork) << hostile.Name;
        TThreadFrame frame;
        frame.resize(700, 300);
        frame.ShowThread(&post);
        const QTextDocument& document = *frame.Viewer()->document();
        EXPECT_GT(document.size().height(), 0) << hostile.Name;
        const TRichTextDocumentMeasure measure = MeasureRichTextDocument(document);
        EXPECT_LE(measure.FontFamilies, limits.Style.MaxFontFamilies) << hostile.Name;
        EXPECT_LE(measure.LongestMarkRun, limits.MaxMarksPerBase) << hostile.Name;
        EXPECT_EQ(measure.UnwrappedBlocks, 0) << hostile.Name;
        EXPECT_TRUE(document.toPlainText().contains("end")) << hostile.Name;
    }
}

// Posts far longer than the budget (one paragraph of megabytes, up to a
// remote call's frame, lines parted by paragraph separators) and posts of
// many short lines the reader makes a block of each: the view lays out
// their beginning within the budget, in blocks no longer than the paragraph
// cap, and says so when the rest is not shown; header lines as long are cut
// short.
TEST_F(HostilePosts, LongPostsAreCutWithANoticeAndLaidOutWithinTheBudget) {
    const TRichTextLimits limits;
    const struct {
        const char* Name;
        std::string Body;
        bool Cut;
    } cases[] = {
        {"an ordinary post", "begin: redo the learn with the key in the ignition.", false},
        {"one paragraph of 1 MB", OneParagraph(1000000), true},
        {"one paragraph of 4 MB", OneParagraph(4000000), true},
        {"a remote call's frame (128 MiB)", OneParagraph(std::size_t(128) << 20), true},
        {"paragraph separators (256 KB)", ShortLines(256 << 10, "\xE2\x80\xA9"), true},
        {"short lines kept by a style (256 KB)", "<p style=\"white-space: pre-wrap\">" + ShortLines(256 << 10) + "</p>",
         false},
        {"preformatted short lines (128 KB)", "<pre>" + ShortLines(128 << 10) + "</pre>", false},
    };
    for (const auto& c : cases) {
        ThvThread post;
        post.SetAuthor(c.Cut ? OneParagraph(1 << 20) : "kwells");
        post.SetCreateDate(c.Cut ? OneParagraph(1 << 20) : "3/14/2015 11:40:00 AM");
        post.SetBody(c.Body);
        TThreadFrame frame;
        frame.resize(700, 300);
        frame.ShowThread(&post);
        const QTextDocument& document = *frame.Viewer()->document();
        const TRichTextDocumentMeasure measure = MeasureRichTextDocument(document);
        EXPECT_LE(measure.WorkFloor, limits.MaxLayoutWork + 64) << c.Name;
        EXPECT_LE(measure.LongestBlock, limits.MaxParagraphChars) << c.Name;
        const QString text = document.toPlainText();
        EXPECT_TRUE(text.contains("begin")) << c.Name;
        EXPECT_EQ(text.trimmed().endsWith(kPostCutNotice), c.Cut) << c.Name;
        for (const char* label : {"AuthorLabel", "PostedLabel"})
            EXPECT_LE(frame.findChild<QLabel*>(label)->text().size(), qsizetype(kMaxForumLabelChars) + 16)
                << c.Name << ": " << label;
    }
}

} // namespace
} // namespace torvane::test
