// What the post view shows of a post: its page within the layout budget,
// cut with a notice when the post is longer than the budget or than what
// is read of it (a post may be as large as a remote call's frame), and its
// header lines cut short as forum labels.
#include <gtest/gtest.h>

#include <string>

#include "community/core/ForumLabels.h"
#include "community/core/PostPage.h"
#include "community/core/hvForumThreads.h"
#include "community/core/uThreadFormatting.h"
#include "tests/community/core/ForumFormattingFixture.h"
#include "tests/support/HostileRichText.h"
#include "utils/BoundedRichText.h"

namespace torvane::test {
namespace {

using PostPage = ForumFormattingFixture;

const std::string kNotice = std::string("<p><i>") + kPostCutNotice + "</i></p>";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(PostPage, APostWithinTheBudgetIsItsBoundedPageWithoutANotice) {
    ThvThread post;
    post.SetBody("[QUOTE=Ann]The amp fits.[/QUOTE]Thanks, <b>it does</b>.");
    post.SetShowSignature(true);
    post.SetSignature("<i>Ann's</i> shop");
    const TPostPage page = BoundPostPage(post, "fits");
    EXPECT_FALSE(page.Cut);
    EXPECT_EQ(page.Html, BoundRichText(FormatThreadHtml(post, "fits")).Html);
    EXPECT_EQ(page.Html.find(kPostCutNotice), std::string::npos);
}

// Longer than the budget, or than what is read: the page shows the post's
// beginning and says that the rest is not shown; it never holds more than
// the budget lets through, whatever the post's size.
TEST_F(PostPage, ALongPostIsCutWithANotice) {
    const TRichTextLimits limits;
    const struct {
        const char* Name;
        std::string Body;
        std::string Signature;
    } cases[] = {
        {"one paragraph of 1 MB", OneParagraph(1000000), ""},
        {"a remote call's frame (128 MiB)", OneParagraph(std::size_t(128) << 20), ""},
        {"markup past what is read", "begin " + RepeatText("<!-- a comment the budget never sees -->", 40000), ""},
        {"a signature of 16 MB", "begin", OneParagraph(std::size_t(16) << 20)},
    };
    for (const auto& c : cases) {
        ThvThread post;
        post.SetBody(c.Body);
        post.SetShowSignature(!c.Signature.empty());
        post.SetSignature(c.Signature);
        const TPostPage page = BoundPostPage(post, "");
        EXPECT_TRUE(page.Cut) << c.Name;
        EXPECT_TRUE(EndsWith(page.Html, kNotice)) << c.Name;
        EXPECT_NE(page.Html.find("begin"), std::string::npos) << c.Name;
        EXPECT_LE(BoundRichText(page.Html).LayoutWork, limits.MaxLayoutWork + 64) << c.Name;
        EXPECT_LE(page.Html.size(), kMaxPostBytesRead + (std::size_t(64) << 10)) << c.Name;
    }
}

// What is read of a body ends between characters and outside any tag (the
// comment before it costs the budget nothing, so the end is shown).
TEST_F(PostPage, ABodyIsCutBetweenCharactersAndOutsideTags) {
    const std::string euro = "\xE2\x82\xAC";
    for (const std::size_t shift : {0, 1, 2}) {
        ThvThread post;
        post.SetBody("<!--" + std::string(kMaxPostBytesRead - 9 - shift, 'x') + "-->" + euro +
                     "<b title=\"a long title\">tail</b>");
        const TPostPage page = BoundPostPage(post, "");
        EXPECT_TRUE(page.Cut) << shift;
        EXPECT_EQ(page.Html.find("&lt;b"), std::string::npos) << shift;
        // The euro sign whole, or none of it.
        EXPECT_EQ(page.Html.find(euro) != std::string::npos, shift != 0) << shift;
        EXPECT_EQ(page.Html.find("\xE2\x82") != std::string::npos, shift != 0) << shift;
    }
}

TEST(ForumLabelText, LongLabelsAreCutBetweenCharacters) {
    EXPECT_EQ(ForumLabelText("kwells"), "kwells");
    EXPECT_EQ(ForumLabelText(std::string(kMaxForumLabelChars, 'a')), std::string(kMaxForumLabelChars, 'a'));
    EXPECT_EQ(ForumLabelText(std::string(1 << 20, 'a')), std::string(kMaxForumLabelChars, 'a') + "...");
    const std::string euro = "\xE2\x82\xAC";
    EXPECT_EQ(ForumLabelText(RepeatText(euro, 1000)), RepeatText(euro, kMaxForumLabelChars) + "...");
}

} // namespace
} // namespace torvane::test
