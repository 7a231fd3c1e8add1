// What the post editor is filled with from a stored post: a quote holds the
// beginning the editor lays out in time and says when it left the rest out;
// an edit takes a post only whole; an ordinary post comes in as it always
// did, long addresses unbroken, and prose of any length the forum takes
// comes in whole, in any script; only lines that cost the layout far more
// than their length are bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "community/core/ForumLabels.h"
#include "community/core/PostEditorText.h"
#include "community/core/PostPage.h"
#include "community/core/hvCustomTopicList.h"
#include "community/core/hvForumThreads.h"
#include "community/core/uPostEditing.h"
#include "server/ForumService.h"
#include "tests/support/HostileRichText.h"
#include "utils/BoundedRichText.h"
#include "utils/CombiningMarks.h"
#include "utils/PlainTextFit.h"

namespace torvane::test {
namespace {

const std::string kAddress = "http://example.com/kits/" + std::string(300, 'k') + "?vehicle=f150&amp;year=2004";
const std::string kOrdinaryBody = "See " + kAddress + " for the dash kit.<br>It fits &quot;as is&quot;." +
                                  "<edited><editID>kwells</editID><editDate>42077.5</editDate></edited>";

bool EditorTextEndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The editor lays the text out as it is, its lines within the caps.
void ExpectHeldAsItIs(const std::string& text, const std::string& context) {
    EXPECT_TRUE(FitPlainText(text, PostEditorLines()).Fits()) << context;
}

std::string TwoAlphabets(int pairs) { return RepeatText("a\xD0\xB6", pairs); }

// Text of a sentence again and again, to nearly Bytes of the body the
// forum stores (the program's signature and the encoding included).
std::string TextOfBody(const std::string& sentence, std::size_t bytes) {
    const std::size_t signature = EditTextToPostBody("").size();
    const std::size_t room = bytes - std::min(bytes, signature + 64);
    return RepeatText(sentence, int(room / (EditTextToPostBody(sentence).size() - signature)));
}

// A paragraph of prose of Chars characters.
std::string Prose(std::size_t chars) {
    return RepeatText("Disconnect the battery before removing the radio. ", int(chars / 50 + 1)).substr(0, chars);
}

const std::string kAcute = "\xCC\x81";

// A post of kwells's, "Re: kits", of the body.
void SetKwellsPost(ThvThread& post, const std::string& body) {
    post.SetAuthor("kwells");
    post.SetSubject("Re: kits");
    post.SetBody(body);
}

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
        {"a line of 20,000 characters", "begin " + std::string(20000, 'w'), "Re: kits", "mallory", false, true},
        {"a word of 40,000 letters", "begin " + std::string(40000, 'w'), "Re: kits", "mallory", true, false},
        {"a line of 12,000 letters of two alphabets in turn in words of 1,000",
         "begin " + RepeatText(TwoAlphabets(500) + " ", 12), "Re: kits", "mallory", true, false},
        {"letters of two alphabets in turn (256 KB)", "begin " + TwoAlphabets(85000), "Re: kits", "mallory", true,
         false},
        {"a word of 2,000 letters of two alphabets in turn", "begin " + TwoAlphabets(1000) + " end", "Re: kits",
         "mallory", false, true},
        {"one letter under 32,000 marks", "begin a" + RepeatText(kAcute, 32000) + " end", "Re: kits", "mallory", true,
         false},
        {"a subject of 1 MB", "begin", OneParagraph(1 << 20), "mallory", true, false},
        {"a subject past the line box's 32,767", "begin", std::string(40000, 's'), "mallory", true, false},
        {"a subject of two lines", "begin", "Re: kits\r\nand more", "mallory", true, false},
        // A line box lays its one line out unwrapped: a long word costs it
        // its letters only.
        {"a subject of one word of 30,000 letters", "begin", std::string(30000, 's'), "mallory", false, true},
        {"a subject of 20,000 letters of two alphabets in turn", "begin", TwoAlphabets(10000), "mallory", true, false},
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
        EXPECT_TRUE(FitPlainText(quote.Subject, PostSubjectLine()).Fits()) << c.Name;
        // What the forum takes, with room for a reply.
        EXPECT_LE(EditTextToPostBody(quote.Body).size(), kMaxForumPostBytes / 2 + 256) << c.Name;

        const TPostEditorText edit = EditEditorText(post);
        EXPECT_EQ(edit.Cut, !c.EditWhole) << c.Name;
        if (!c.EditWhole) {
            EXPECT_TRUE(edit.Body.empty() && edit.Subject.empty()) << c.Name;
            EXPECT_NE(edit.Refusal, nullptr) << c.Name;
        } else {
            EXPECT_EQ(edit.Body, PostBodyToEditText(c.Body)) << c.Name;
        }
    }
}

static_assert(kMaxForumPostBytes == server::kMaxPostBodyBytes, "the editor knows what the forum takes");

// Prose of any length the forum takes, in any script, a long address and
// letters under a few marks: an edit takes the post whole, a quote takes
// it whole, and nothing refuses to post it.
TEST(PostEditorText, ProseOfAnyLengthTheForumTakesComesInWhole) {
    const std::size_t forum = server::kMaxPostBodyBytes;
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"a paragraph of 7,000 characters", Prose(7000)},
        {"a paragraph of 16,384 characters", Prose(16384)},
        {"one paragraph as long as the forum takes",
         TextOfBody("Disconnect the battery before removing the radio. ", forum)},
        {"short lines as long as the forum takes", TextOfBody("Keep the bezel clips.\r\n", forum)},
        {"Japanese",
         TextOfBody("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"
                    "\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82",
                    forum)},
        {"Chinese", TextOfBody("\xE6\x8A\x8A\xE6\x94\xB6\xE9\x9F\xB3\xE6\x9C\xBA\xE6\x8B\x86\xE4\xB8\x8B\xE6\x9D\xA5"
                               "\xE4\xB9\x8B\xE5\x89\x8D\xE5\x85\x88\xE6\x96\xAD\xE5\xBC\x80\xE7\x94\xB5\xE6\xB1\xA0"
                               "\xE3\x80\x82",
                               forum)},
        {"Thai", TextOfBody("\xE0\xB8\x96\xE0\xB8\xAD\xE0\xB8\x94\xE0\xB8\x82\xE0\xB8\xB1\xE0\xB9\x89\xE0\xB8\xA7"
                            "\xE0\xB9\x81\xE0\xB8\x9A\xE0\xB8\x95\xE0\xB9\x80\xE0\xB8\x95\xE0\xB8\xAD\xE0\xB8\xA3"
                            "\xE0\xB8\xB5\xE0\xB9\x88\xE0\xB8\x81\xE0\xB9\x88\xE0\xB8\xAD\xE0\xB8\x99\xE0\xB8\x96"
                            "\xE0\xB8\xAD\xE0\xB8\x94\xE0\xB8\xA7\xE0\xB8\xB4\xE0\xB8\x97\xE0\xB8\xA2\xE0\xB8\xB8 ",
                            forum)},
        {"Russian and English words in turn",
         TextOfBody("\xD0\xA1\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xB8\xD1\x82\xD0\xB5 radio \xD0\xBF\xD0\xBE\xD1\x81\xD0\xBB"
                    "\xD0\xB5 \xD1\x82\xD0\xBE\xD0\xB3\xD0\xBE, \xD0\xBA\xD0\xB0\xD0\xBA \xD0\xBE\xD1\x82\xD0\xBA"
                    "\xD0\xBB\xD1\x8E\xD1\x87\xD0\xB8\xD1\x82\xD0\xB5 battery. ",
                    forum)},
        {"Arabic with numbers",
         TextOfBody("\xD8\xA7\xD9\x81\xD8\xB5\xD9\x84 \xD8\xA7\xD9\x84\xD8\xA8\xD8\xB7\xD8\xA7\xD8\xB1\xD9\x8A\xD8\xA9"
                    " 12 \xD9\x81\xD9\x88\xD9\x84\xD8\xAA \xD9\x82\xD8\xA8\xD9\x84 \xD8\xA5\xD8\xB2\xD8\xA7\xD9\x84"
                    "\xD8\xA9 \xD8\xA7\xD9\x84\xD8\xB1\xD8\xA7\xD8\xAF\xD9\x8A\xD9\x88. ",
                    forum)},
        {"Vietnamese with its marks apart", TextOfBody("Tha\xCC\x81o da\xCC\x82y ca\xCC\x81p a\xCC\x80 ", forum)},
        {"an address of 2,000 characters", "See http://example.com/kits/" + std::string(2000, 'k') + " for it."},
        {"letters under a dozen marks each", RepeatText("a" + RepeatText(kAcute, 12) + " ", 400)},
    };
    for (const auto& c : cases) {
        const std::string body = EditTextToPostBody(c.Text);
        ASSERT_LE(body.size(), forum) << c.Name;
        EXPECT_EQ(UneditablePostRefusal("Re: kits", body), nullptr) << c.Name;
        ThvThread post;
        SetKwellsPost(post, body);
        const TPostEditorText edit = EditEditorText(post);
        EXPECT_FALSE(edit.Cut) << c.Name;
        EXPECT_EQ(edit.Body, PostBodyToEditText(body)) << c.Name;
        // A quote takes up to half of what the forum takes, so that a reply
        // fits under it.
        const TPostEditorText quote = QuoteEditorText(post);
        const std::string whole = "[QUOTE=kwells]" + PostBodyToEditText(body) + "[/QUOTE]\r\n\r\n";
        const bool halfOfTheForum = EditTextToPostBody(whole).size() <= forum / 2 + EditTextToPostBody("").size();
        EXPECT_EQ(quote.Cut, !halfOfTheForum) << c.Name;
        if (halfOfTheForum) {
            EXPECT_EQ(quote.Body, whole) << c.Name;
        } else {
            EXPECT_EQ(whole.rfind(quote.Body.substr(0, quote.Body.size() - 12), 0), 0u) << c.Name;
            EXPECT_LE(EditTextToPostBody(quote.Body).size(), forum / 2 + 256) << c.Name;
        }
    }
}

// Lines that cost the layout far more than their length, each within what
// the forum takes: posting is refused, an edit is refused saying why, and a
// quote holds the beginning the editor lays out in time and says so.
TEST(PostEditorText, LinesCostlyToLayOutAreBoundedByWhatTheyCost) {
    const std::size_t forum = server::kMaxPostBodyBytes;
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"letters of two alphabets in turn, in short words", TextOfBody("begin " + TwoAlphabets(4) + " ", forum)},
        {"a word of 8,192 letters of two alphabets in turn", "begin " + TwoAlphabets(4096)},
        {"digits among right-to-left letters without a blank", "begin " + RepeatText("1\xD8\xB9", 4096)},
        {"direction marks between letters", "begin " + RepeatText("a\xE2\x80\x8F", 8192)},
        {"a word of 40,000 letters", "begin " + std::string(40000, 'w')},
        {"a letter under 4,000 marks", "begin a" + RepeatText(kAcute, 4000)},
        {"short lines of a letter under 700 marks",
         "begin\r\n" + RepeatText("a" + RepeatText(kAcute, 700) + "\r\n", 30)},
    };
    for (const auto& c : cases) {
        const std::string body = EditTextToPostBody(c.Text);
        ASSERT_LE(body.size(), forum) << c.Name;
        EXPECT_STREQ(UneditablePostRefusal("Re: kits", body), kPostTooCostlyForEditor) << c.Name;
        ThvThread post;
        SetKwellsPost(post, body);
        const TPostEditorText edit = EditEditorText(post);
        EXPECT_TRUE(edit.Cut) << c.Name;
        EXPECT_STREQ(edit.Refusal, kPostTooCostlyToEdit) << c.Name;
        const TPostEditorText quote = QuoteEditorText(post);
        EXPECT_TRUE(quote.Cut) << c.Name;
        EXPECT_EQ(quote.Body.rfind("[QUOTE=kwells]begin", 0), 0u) << c.Name;
        EXPECT_TRUE(EditorTextEndsWith(quote.Body, "[/QUOTE]\r\n\r\n")) << c.Name;
        ExpectHeldAsItIs(quote.Body, c.Name);
    }
}

// One-line base64 (a break after each slash), a row of emoji without a
// blank, a separator line and a Japanese paragraph with Latin words lay out
// in a few tens of milliseconds (bench_long_texts): each is held whole.
// Words of two scripts in turn, as long, and a word of one script as long as
// the forum takes, are far slower and still refused.
TEST(PostEditorText, SingleScriptLinesAreHeldAndLongWordsOfTwoScriptsRefused) {
    const std::size_t forum = server::kMaxPostBodyBytes;
    // Base64 of Bytes pseudo-random bytes, on one line.
    const auto base64 = [](std::size_t bytes) {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string text;
        std::uint32_t seed = 1;
        for (std::size_t i = 0; i < bytes * 4 / 3; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += digits[(seed >> 16) % 64];
        }
        return text;
    };
    const std::string japanese = "\xE3\x83\xA9\xE3\x82\xB8\xE3\x82\xAA\xE3\x82\x92\xE5\x8F\x96\xE3\x82\x8A\xE5"
                                 "\xA4\x96\xE3\x81\x99\xE5\x89\x8D\xE3\x81\xAB battery \xE3\x82\x92\xE5\xA4\x96"
                                 "\xE3\x81\x97\xE3\x81\xA6\xE3\x81\x8F\xE3\x81\xA0\xE3\x81\x95\xE3\x81\x84"
                                 "\xE3\x80\x82";
    const struct {
        const char* Name;
        std::string Text;
        bool Held;
    } cases[] = {
        {"one line of base64 of 24 KB", base64(24 << 10), true},
        {"one line of base64 of 46 KB", base64(46 << 10), true},
        {"16,000 emoji without a blank", RepeatText("\xF0\x9F\x98\x80", 16000), true},
        {"a separator of 30,000 dashes", std::string(30000, '-'), true},
        {"a separator of 30,000 equals signs", std::string(30000, '='), true},
        {"a separator of 20,000 box lines", RepeatText("\xE2\x94\x80", 20000), true},
        {"a Japanese paragraph with Latin words (64 KiB)", TextOfBody(japanese, forum), true},
        {"a word of 6,000 letters of two alphabets in turn", "See " + TwoAlphabets(3000), false},
        {"a word of 6,000 digits and right-to-left letters in turn", "See " + RepeatText("1\xD8\xB9", 3000), false},
        {"a word of 60,000 letters", "See " + std::string(60000, 'w'), false},
    };
    for (const auto& c : cases) {
        const std::string body = EditTextToPostBody(c.Text);
        ASSERT_LE(body.size(), forum) << c.Name;
        EXPECT_EQ(UneditablePostRefusal("Re: kits", body) == nullptr, c.Held) << c.Name;
        ThvThread post;
        SetKwellsPost(post, body);
        const TPostEditorText edit = EditEditorText(post);
        EXPECT_EQ(edit.Cut, !c.Held) << c.Name;
        if (c.Held) {
            EXPECT_TRUE(edit.Body == c.Text) << c.Name;
        } else {
            EXPECT_STREQ(edit.Refusal, kPostTooCostlyToEdit) << c.Name;
        }
    }
}

// At the caps an edit takes a post whole; one line more, or one character
// more on a line or a text at its work, and it is refused.
TEST(PostEditorText, AnEditTakesAPostAtTheCapsWhole) {
    const TPlainTextLimits lines = PostEditorLines();
    const std::string line = "Keep the bezel clips.";
    // The beginning of a text the editor holds, and with one character more.
    const auto atTheCap = [&](const std::string& text, std::size_t more) {
        const std::size_t kept = FitPlainText(text, lines).Bytes;
        return EditTextToPostBody(text.substr(0, kept + (more ? Utf8CharacterLength(text, kept) : 0)));
    };
    const std::string longWord = std::string(40000, 'w');
    const std::string twoAlphabets = RepeatText(TwoAlphabets(4) + " ", 20000);
    const std::string marks = "a" + RepeatText(kAcute, 10000);
    const std::string markedLines = RepeatText("a" + RepeatText(kAcute, 700) + "\r\n", 30);
    const struct {
        const char* Name;
        std::string Body;
        bool Whole;
    } cases[] = {
        {"the most lines", RepeatText(line + "<br>", lines.MaxLines - 1) + line, true},
        {"one line more", RepeatText(line + "<br>", lines.MaxLines) + line, false},
        {"the longest word", atTheCap(longWord, 0), true},
        {"one letter more", atTheCap(longWord, 1), false},
        {"the most letters of two alphabets in turn", atTheCap(twoAlphabets, 0), true},
        {"one letter more of them", atTheCap(twoAlphabets, 1), false},
        {"the most marks on a letter", atTheCap(marks, 0), true},
        {"one mark more", atTheCap(marks, 1), false},
        {"the most lines of marked letters", atTheCap(markedLines, 0), true},
        {"one mark more on them", atTheCap(markedLines, 1), false},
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
        {"a paragraph of 16,384 characters", "Re: kits", Prose(16384), "", nullptr},
        {"a paragraph of letters of two alphabets in turn", "Re: kits", TwoAlphabets(20000), "",
         kPostTooCostlyForEditor},
        {"a word of 40,000 letters", "Re: kits", std::string(40000, 'w'), "", kPostTooCostlyForEditor},
        {"a subject of 5,000 characters", Prose(5000), "Keep the clips.", "", nullptr},
        {"a subject of letters of two alphabets in turn", TwoAlphabets(10000), "Keep the clips.", "",
         kPostTooCostlyForEditor},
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

// A quote cut inside a paragraph ends after a whole word when a blank is
// near the cut.
TEST(PostEditorText, AQuoteCutInAParagraphEndsAfterAWholeWord) {
    ThvThread post;
    post.SetAuthor("kwells");
    post.SetBody("begin " + RepeatText("ignition413 ", 20000));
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
        // Short lines, which the editor holds to its first MiB.
        const std::string line = RepeatText("x", 40) + "<br>";
        post.SetBody(RepeatText(line, int(kMaxPostBytesRead / line.size())) +
                     std::string(kMaxPostBytesRead % line.size() - shift, 'x') + " &amp; &#8364; tail");
        TPostEditorText quote;
        ASSERT_NO_THROW(quote = QuoteEditorText(post)) << shift;
        EXPECT_TRUE(quote.Cut) << shift;
        EXPECT_EQ(quote.Body.find("&am"), std::string::npos) << shift;
    }
}

} // namespace
} // namespace torvane::test
