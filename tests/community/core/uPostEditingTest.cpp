// The editing rules of forum posts: a stored body back to the editor's text
// (markup stripped, line breaks, tags removed before references are
// decoded, unknown references refused) and typed text to the body sent (with
// the program's signature and "<br>" line breaks).
#include <gtest/gtest.h>

#include "community/core/uPostEditing.h"
#include "platform/SysUtils.h"
#include "tests/community/core/PostRuleCases.h"

namespace torvane::test {
namespace {

const std::string kSig = kAppSignature;

TEST(PostEditing, StrippingRemovesStampsAndSignaturesUpToTheirFirstEnd) {
    // Only a complete pair is removed; a lone start or end marker stays as text. In the last row,
    // cutting the inner stamp leaves "<edited>y</edited>z", so the search has to run again to
    // reach "z".
    const TCase stamps[] = {
        {"a<edited><editID>x</editID><editDate>1.5</editDate></edited>b", "ab"},
        {"a<edited>1</edited>b<edited>2</edited>c", "abc"},
        {"a<edited>1", "a<edited>1"},
        {"a</edited>b<edited>c", "a</edited>b<edited>c"},
        // A removal that joins the text into a new pair removes that one too.
        {"<edi<edited>x</edited>ted>y</edited>z", "z"},
    };
    for (const TCase& c : stamps)
        EXPECT_EQ(StripEditStamps(c.Text), c.Expected) << c.Text;
    EXPECT_EQ(StripAppSignatures("hi" + kSig), "hi");
    EXPECT_EQ(StripAppSignatures("<appsig>a</appsig>b<appsig>c"), "b<appsig>c");
    EXPECT_EQ(StripPostMarkup("x<edited>1</edited>" + kSig), "x");
}

TEST(PostEditing, BodiesBecomeEditorTextWithEncodedSignsKept) {
    // Tags must go before references are decoded: otherwise "a &lt; b &gt; c" would turn into "a <
    // b > c" and lose "< b >" as a tag. Decoding runs once, so "&amp;lt;" ends as "&lt;", and
    // numeric references come out as UTF-8.
    const TCase cases[] = {
        {"5 &lt; 6", "5 < 6"},
        {"a &lt; b &gt; c", "a < b > c"},
        {"line<br>two</BR>three<tr>x</tr>", "line\r\ntwo\r\nthree\r\nx\r\n"},
        {"a&nbsp;b&NBSP;c", "a b c"},
        {"<b>bold</b> <font color=\"red\">red</font>", "bold red"},
        {"&amp;lt; &quot;q&quot;", "&lt; \"q\""},
        {"&#65;&#233;&#8364;", "A\xC3\xA9\xE2\x82\xAC"},
        {"keep <this", "keep <this"},
        {"Reply" + kSig + "<edited><editID>x</editID><editDate>1</editDate></edited>", "Reply"},
        {"[QUOTE=Ann]hi[/QUOTE]", "[QUOTE=Ann]hi[/QUOTE]"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PostBodyToEditText(c.Text), c.Expected) << c.Text;

    // A bare or unfinished "&" is an error, not text, and hexadecimal references are refused.
    // 1114112 is one past the last Unicode code point, and 55296 is the first surrogate, which is
    // no character by itself.
    for (const char* bad : {"&hellip;", "a & b", "&", "&#;", "&#x41;", "&#65", "&amp", "&#1114112;", "&#55296;"})
        EXPECT_THROW(PostBodyToEditText(bad), EConvertError) << bad;
}

TEST(PostEditing, TypedTextIsEncodedSignedAndItsLineBreaksSentAsBr) {
    // Either order of CR and LF counts as one break, as does each alone, so "\r\n\r" is a pair
    // plus a single one and gives two. A signature typed by the user is encoded like other text,
    // so the real one is still added.
    const TCase cases[] = {
        {"a\r\nb", "a<br>b" + kSig},
        {"a\n\rb\nc\rd", "a<br>b<br>c<br>d" + kSig},
        {"a\r\n\rb", "a<br><br>b" + kSig},
        {"x\"<&>y", "x&quot;&lt;&amp;&gt;y" + kSig},
        {"", kSig},
        {kSig,
         "&lt;appsig&gt;&lt;br&gt;&lt;br&gt;&lt;i&gt;Posted from Quillmark, Inc. Torvane&lt;/i&gt;&lt;/appsig&gt;" +
             kSig},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EditTextToPostBody(c.Text), c.Expected) << c.Text;

    EXPECT_EQ(AppendAppSignature("done" + kSig), "done" + kSig);
    const std::string otherCase = "<APPSIG><br><br><i>Posted from Quillmark, Inc. Torvane</i></APPSIG>";
    EXPECT_EQ(AppendAppSignature(otherCase), otherCase + kSig) << "only the exact signature counts";
}

TEST(PostEditing, TypedTextComesBackFromItsBodyUnchanged) {
    // Line breaks in these texts have to be "\r\n": a lone "\n" would come back as "\r\n" and the
    // comparison would fail.
    for (const std::string text : {"5 < 6 & \"seven\" > 4\r\nnext line", "a&b", "plain", "<b>not a tag</b>"})
        EXPECT_EQ(PostBodyToEditText(EditTextToPostBody(text)), text) << text;
}

TEST(PostEditing, AStoredSubjectIsShownDecodedAndSentBackAsStored) {
    // Subjects are decoded more leniently than bodies: a bare "&", a named reference like
    // "&hellip;" and a numeric one stay as they are instead of raising an error.
    const TCase cases[] = {
        {"Q&amp;A", "Q&A"},         {"&quot;keys&quot; &lt;2&gt;", "\"keys\" <2>"},
        {"Q&amp;amp;A", "Q&amp;A"}, {"a & b &hellip; &#65;", "a & b &hellip; &#65;"},
        {"plain", "plain"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SubjectToEditText(c.Text), c.Expected) << c.Text;
        // The row left out cannot make the round trip, because encoding turns its bare "&" into
        // "&amp;".
        if (c.Text.find("&hellip;") == std::string::npos) {
            EXPECT_EQ(EncodePostText(SubjectToEditText(c.Text)), c.Text) << c.Text;
        }
    }
}

} // namespace
} // namespace torvane::test
