// Posts written to hurt their readers: quotes nested far deeper than the view
// nests tables, and a body the rules cannot convert, among ordinary posts.
#include <QTextDocument>
#include <QTextFrame>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "community/core/hvForumThreads.h"
#include "community/core/uThreadFormatting.h"
#include "community/fThread.h"
#include "tests/community/ForumViewsFixture.h"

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

} // namespace
} // namespace torvane::test
