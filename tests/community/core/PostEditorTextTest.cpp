// What the post editor is filled with from a stored post: a quote holds the
// beginning the editor lays out in time and says when it left the rest out;
// an edit takes a post only whole; an ordinary post comes in as it always
// did, long addresses unbroken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "community/core/ForumLabels.h"
#include "community/core/PostEditorText.h"
#include "community/core/PostPage.h"
#include "community/core/hvCustomTopicList.h"
#include "community/core/hvForumThreads.h"
#include "community/core/uPostEditing.h"
#include "tests/support/HostileRichText.h"
#include "utils/BoundedRichText.h"
#include "utils/PlainTextFit.h"

namespace torvane::test {
namespace {

const std::string kAddress = "http://example.com/kits/" + std::string(300, 'k') + "?vehicle=f150&amp;year=2004";
const std::string kOrdinaryBody = "See " + kAddress + " for the dash kit.<br>It fits &quot;as is&quot;." +
                                  "<edited><editID>kwells</editID><editDate>42077.5</editDate></edited>";

bool EditorTextEndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The editor lays the text out as it is: nothing for the bound to change,
// lines within the caps.
void ExpectHeldAsItIs(const std::string& text, const std::string& context) {
    EXPECT_EQ(BoundPlainText(text, PostEditorLimits()), text) << context;
    EXPECT_TRUE(FitPlainText(text, PostEditorLines()).Fits()) << context;
}

std::string TwoAlphabets(int pairs) { return RepeatText("a\xD0\xB6", pairs); }

TEST(PostEditorText, AnOrdinaryPostComesInWholeWithItsAddressUnbroken) {
    ThvThread post;
    post.SetAuthor("kwells");
    post.SetSubject("Re: Q&amp;A &quot;kits&quot;");
    post.SetBody(kOrdinaryBody);
    const std::string text = PostBodyToEditText(kOrdinaryBody);
    ASSERT_NE(text.find(std::string(300, 'k')), std::string::npos);

    const TPostEditorText quote = QuoteEditorText(post);
    EXPECT_FALSE(quote.Cut);
    EXPECT_EQ(quote.Body, "[QUOTE=kwells]" + text + "[/QUOTE]\r\n\r\n");
    EXPECT_EQ(quote.Subject, "Re: Q&A \"kits\"");

    const TPostEditorText edit = EditEditorText(post);
    EXPECT_FALSE(edit.Cut);
    EXPECT_EQ(edit.Body, text);
    EXPECT_EQ(edit.Subject, "Re: Q&A \"kits\"");

    ThvTopic topic;
    topic.SetSubject(post.Subject());
    const TPostEditorText reply = ReplyEditorText(topic);
    EXPECT_FALSE(reply.Cut);
    EXPECT_EQ(reply.Subject, "Re: Q&A \"kits\"");
}

// Posts far past what the editor lays out in time (up to a remote call's
// frame), and texts slow to lay out at a length it takes: a quote holds
// their beginning, well formed, laid out as it is; a cut is said; an edit
// is refused.
TEST(PostEditorText, AQuoteHoldsTheBeginningThatFitsAndAnEditRefusesWhatDoesNot) {
    const std::string acute = "\xCC\x81";
    const struct {
        const char* Name;
        std::string Body;
        std::string Subject;
        std::string Author;
        bool QuoteCut;
        bool EditWhole;
    } cases[] = {
        {"one paragraph of 4 MB", OneParagraph(4000000), "Re: kits", "mallory", true, false},
        {"a remote call's frame (128 MiB)", OneParagraph(std::size_t(128) << 20), "Re: kits", "mallory", true, false},
        {"40,000 short lines", "begin" + RepeatText("<br>a", 40000), "Re: kits", "mallory", true, false},
        {"a line of 20,000 characters", "begin " + std::string(20000, 'w'), "Re: kits", "mallory", true, false},
        {"a line of 12,000 letters of two alphabets in turn in words of 1,000",
         "begin " + RepeatText(TwoAlphabets(500) + " ", 12), "Re: kits", "mallory", true, false},
        {"letters of two alphabets in turn (256 KB)", "begin " + TwoAlphabets(85000), "Re: kits", "mallory", true,
         false},
        {"a word of two alphabets past the word cap", "begin " + TwoAlphabets(1000) + " end", "Re: kits", "mallory",
         false, false},
        {"one letter under 32,000 marks", "begin a" + RepeatText(acute, 32000) + " end", "Re: kits", "mallory", false,
         false},
        {"a subject of 1 MB", "begin", OneParagraph(1 << 20), "mallory", true, false},
        {"a subject past the line box's 32,767", "begin", std::string(40000, 's'), "mallory", true, false},
        {"a subject of two lines", "begin", "Re: kits\r\nand more", "mallory", true, false},
        {"an author of 1 MB", "begin", "Re: kits", OneParagraph(1 << 20), true, true},
    };
    for (const auto& c : cases) {
        ThvThread post;
        post.SetAuthor(c.Author);
        post.SetSubject(c.Subject);
        post.SetBody(c.Body);

        const TPostEditorText quote = QuoteEditorText(post);
        EXPECT_EQ(quote.Cut, c.QuoteCut) << c.Name;
        EXPECT_EQ(quote.Body.rfind("[QUOTE=" + ForumLabelText(c.Author) + "]begin", 0), 0u) << c.Name;
        EXPECT_TRUE(EditorTextEndsWith(quote.Body, "[/QUOTE]\r\n\r\n")) << c.Name;
        ExpectHeldAsItIs(quote.Body, c.Name);
        TPlainTextLimits line = PostEditorLines();
        line.MaxLines = 1;
        EXPECT_TRUE(FitPlainText(quote.Subject, line).Fits()) << c.Name;
        EXPECT_EQ(BoundPlainText(quote.Subject, PostEditorLimits()), quote.Subject) << c.Name;
        EXPECT_LE(quote.Body.size(), kMaxPostBytesRead + 64) << c.Name;

        const TPostEditorText edit = EditEditorText(post);
        EXPECT_EQ(edit.Cut, !c.EditWhole) << c.Name;
        if (!c.EditWhole) {
            EXPECT_TRUE(edit.Body.empty() && edit.Subject.empty()) << c.Name;
        }
    }
}

// At the caps an edit takes a post whole; one line or one character more
// and it is refused.
TEST(PostEditorText, AnEditTakesAPostAtTheCapsWhole) {
    const TPlainTextLimits lines = PostEditorLines();
    const std::string line = "Keep the bezel clips.";
    const std::string words = RepeatText("wxyz ", lines.MaxLineChars / 5);
    const std::string longest = words + std::string(std::size_t(lines.MaxLineChars) - words.size(), 'a');
    const struct {
        const char* Name;
        std::string Body;
        bool Whole;
    } cases[] = {
        {"the most lines", RepeatText(line + "<br>", lines.MaxLines - 1) + line, true},
        {"one line more", RepeatText(line + "<br>", lines.MaxLines) + line, false},
        {"the longest line", longest, true},
        {"one character more", longest + "a", false},
        {"the longest word", std::string(kMaxEditorWordChars, 'w'), true},
        {"one letter more", std::string(kMaxEditorWordChars + 1, 'w'), false},
    };
    for (const auto& c : cases) {
        ThvThread post;
        post.SetSubject("Re: kits");
        post.SetBody(c.Body);
        const TPostEditorText edit = EditEditorText(post);
        EXPECT_EQ(edit.Cut, !c.Whole) << c.Name;
        if (c.Whole) {
            EXPECT_EQ(edit.Body, PostBodyToEditText(c.Body)) << c.Name;
        }
    }
}

// What the editor would send is refused exactly when an edit of the post
// as stored (the forum's edit stamp added) would be refused.
TEST(PostEditorText, APostIsRefusedWhenAnEditCouldNotLoadIt) {
    const int cap = PostEditorLines().MaxLineChars;
    const std::string longest = RepeatText("wxyz ", cap / 5) + std::string(std::size_t(cap % 5), 'a');
    // Lines of 1,000 characters up to Bytes as sent.
    const auto sentOf = [](std::size_t bytes) {
        const std::string line = RepeatText("abcd ", 200) + "<br>";
        return RepeatText(line, int(bytes / line.size())) + std::string(bytes % line.size(), 'e');
    };
    const struct {
        const char* Name;
        std::string Subject;
        std::string Text;
        std::string Sent;
        const char* Refusal;
    } cases[] = {
        {"a paragraph at the cap", "Re: kits", longest, "", nullptr},
        {"one character more", "Re: kits", longest + "a", "", kPostParagraphTooLong},
        {"a word past the cap", "Re: kits", std::string(kMaxEditorWordChars + 1, 'w'), "", kPostTooLongForEditor},
        {"a subject past the cap", std::string(std::size_t(cap) + 1, 's'), "Keep the clips.", "",
         kPostTooLongForEditor},
        {"a MiB sent in all", "Re: kits", "", sentOf(kMaxPostBytesRead), kPostTooLongForEditor},
        {"a stamp's room under a MiB", "Re: kits", "", sentOf(kMaxPostBytesRead - 512), nullptr},
    };
    for (const auto& c : cases) {
        const std::string body = c.Sent.empty() ? EditTextToPostBody(c.Text) : c.Sent;
        const char* refusal = UneditablePostRefusal(EncodePostText(c.Subject), body);
        EXPECT_EQ(refusal == nullptr ? "" : refusal, std::string(c.Refusal == nullptr ? "" : c.Refusal)) << c.Name;
        ThvThread post;
        post.SetSubject(EncodePostText(c.Subject));
        post.SetBody(body);
        if (refusal == nullptr) {
            EXPECT_FALSE(EditEditorText(post).Cut) << c.Name;
        }
    }
}

// A quote cut at the length of a line ends after a whole word when a blank
// is near the cut.
TEST(PostEditorText, AQuoteCutInAParagraphEndsAfterAWholeWord) {
    ThvThread post;
    post.SetAuthor("kwells");
    post.SetBody("begin " + RepeatText("ignition413 ", 1000));
    const TPostEditorText quote = QuoteEditorText(post);
    ASSERT_TRUE(quote.Cut);
    const std::string end = "[/QUOTE]\r\n\r\n";
    ASSERT_TRUE(EditorTextEndsWith(quote.Body, end));
    const std::string quoted = quote.Body.substr(0, quote.Body.size() - end.size());
    EXPECT_TRUE(EditorTextEndsWith(quoted, " ignition413")) << quoted.substr(quoted.size() - 40);
    ExpectHeldAsItIs(quote.Body, "the quote");
}

// A body read only to its first MiB is cut there, never inside a
// character reference the editing rules would refuse.
TEST(PostEditorText, AQuotedBodyIsReadUpToAReferenceWhole) {
    for (const std::size_t shift : {1, 2, 3, 4, 5}) {
        ThvThread post;
        post.SetAuthor("kwells");
        post.SetBody(std::string(kMaxPostBytesRead - shift, 'x') + " &amp; &#8364; tail");
        TPostEditorText quote;
        ASSERT_NO_THROW(quote = QuoteEditorText(post)) << shift;
        EXPECT_TRUE(quote.Cut) << shift;
        EXPECT_EQ(quote.Body.find("&am"), std::string::npos) << shift;
    }
}

} // namespace
} // namespace torvane::test
