// The display rules of forum posts over tables of cases: image paths, search
// hits, quote tables (nested and unbalanced), edit stamps (with and without
// an editor id, time zones, month names and separators, bad dates), the
// signature rule, the page around the post and the forum site's address.
#include <gtest/gtest.h>

#include <algorithm>

#include "community/core/ForumWebSite.h"
#include "community/core/hvForumThreads.h"
#include "community/core/uThreadFormatting.h"
#include "platform/TorvaneConfig.h"
#include "tests/community/core/ForumFormattingFixture.h"
#include "tests/community/core/PostRuleCases.h"
#include "tests/community/core/ThreadFormattingReference.h"
#include "tests/support/TestHome.h"

namespace torvane::test {
namespace {

using ThreadFormatting = ForumFormattingFixture;

const std::string kOpen = "<b><font color=\"#0000FF\">";
const std::string kClose = "</font></b>";

// Takes the text as it stands in the post, not as it was searched for, because a hit keeps its own
// letter case.
std::string Hit(const std::string& text) { return kOpen + text + kClose; }

// The quote table of a name and a quoted text, as the rules specify it.
std::string Table(const std::string& name, const std::string& quoted) {
    // The expected value comes from the reference in the literal namespace, not from the function
    // under test, so an error in ConvertQuotes cannot hide in both sides of a comparison. The
    // quoted text may already hold a finished table, which is how nested cases are built.
    return literal::QuoteToTable("[QUOTE=" + name + "]" + quoted + "[/QUOTE]");
}

TEST_F(ThreadFormatting, ImagePathsGainTheSiteAddressAndKeepTheirLetterCase) {
    const std::string site = Site();
    // The match ignores letter case but is otherwise strict: one space, double quotes and a path
    // that begins with smileys/. The last row has two spaces in one tag and single quotes in the
    // other, and both stay unchanged.
    const TCase smileys[] = {
        {"<IMG src=\"smileys/smile.gif\">", "<IMG src=\"" + site + "/smileys/smile.gif\">"},
        {"<img SRC=\"smileys/wink.gif\" border=\"0\">", "<img SRC=\"" + site + "/smileys/wink.gif\" border=\"0\">"},
        {"a<Img Src=\"Smileys/x.gif\">b<IMG src=\"smileys/y.gif\">",
         "a<Img Src=\"" + site + "/Smileys/x.gif\">b<IMG src=\"" + site + "/smileys/y.gif\">"},
        {"<IMG src=\"/uploads/a.jpg\">", "<IMG src=\"/uploads/a.jpg\">"},
        {"<IMG  src=\"smileys/x.gif\"> <IMG src='smileys/x.gif'>",
         "<IMG  src=\"smileys/x.gif\"> <IMG src='smileys/x.gif'>"},
    };
    for (const TCase& c : smileys)
        EXPECT_EQ(ResolveSmileyImages(c.Text), c.Expected) << c.Text;

    // These paths bring their own leading slash, so the site address is put in front without
    // adding one. A smileys path has no such slash and is left to the other function.
    const TCase relative[] = {
        {"<IMG src=\"/uploads/a.jpg\">", "<IMG src=\"" + site + "/uploads/a.jpg\">"},
        {"x<img SRC=\"/a.png\">y<IMG src=\"/b.png\">",
         "x<img SRC=\"" + site + "/a.png\">y<IMG src=\"" + site + "/b.png\">"},
        {"<IMG src=\"http://other.test/x.jpg\">", "<IMG src=\"http://other.test/x.jpg\">"},
        {"<IMG src=\"smileys/x.gif\">", "<IMG src=\"smileys/x.gif\">"},
    };
    for (const TCase& c : relative)
        EXPECT_EQ(ResolveRelativeImages(c.Text), c.Expected) << c.Text;

    // A resolved smiley is a full address: the second step leaves it alone.
    const std::string once = ResolveSmileyImages("<IMG src=\"smileys/smile.gif\">");
    EXPECT_EQ(ResolveRelativeImages(once), once);
}

TEST_F(ThreadFormatting, SearchHitsAreWrappedOnceEachInTheirOwnCase) {
    struct TRow {
        std::string Text, Search, Expected;
    };
    // The search works on the raw text, tags included, so "b>" also hits inside "<b>" and "</b>".
    // The inserted markup contains "b>" itself, so the scan must go on behind it or it would never
    // end. Hits do not overlap: "aaa" holds one "aa" and a leftover "a". An empty search changes
    // nothing.
    const TRow rows[] = {
        {"<b>bold</b>", "b>", "<" + Hit("b>") + "bold</" + Hit("b>")},
        {"Remote start REMOTE", "remote", Hit("Remote") + " start " + Hit("REMOTE")},
        {"aaaa", "aa", Hit("aa") + Hit("aa")},
        {"aaa", "aa", Hit("aa") + "a"},
        {"x<IMG src=\"a\">", "img", "x<" + Hit("IMG") + " src=\"a\">"},
        {"text", "", "text"},
        {"abc", "abcd", "abc"},
        {"[QUOTE=Ann]", "ann", "[QUOTE=" + Hit("Ann") + "]"},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(HighlightSearchText(row.Text, row.Search), row.Expected) << row.Text << " / " << row.Search;
}

TEST_F(ThreadFormatting, QuoteBlocksBecomeNestedTablesAndUnbalancedOnesStay) {
    const std::string head = "<P><table width=\"95%\" border=\"0\" align=\"center\" cellpadding=\"0\" "
                             "cellspacing=\"0\"><tr><td><font size=\"1\" face=\"verdana\"><b>";
    // With a start position of 0, rfind can match only at the very beginning, so this is a test
    // for a prefix. It pins down the reference table itself before the cases rely on it.
    EXPECT_EQ(Table("Ann", "hi").rfind(head + "Ann wrote:</b>", 0), 0u);
    EXPECT_NE(Table("Ann", "hi").find("<td><font size=\"1\" face=\"verdana\">hi</font></td>"), std::string::npos);

    // With two openings and one end, the outer quote gets the table and the inner marker stays as
    // text. A name ends at the first "]", so a second one belongs to the quoted text; if no "]"
    // comes before the end marker, the name is empty. Markers count only in capitals.
    const TCase cases[] = {
        {"[QUOTE=Ann]hi[/QUOTE]", Table("Ann", "hi")},
        {"[QUOTE=Ann]hi", "[QUOTE=Ann]hi"},
        {"a[QUOTE=A][QUOTE=B]x[/QUOTE]y[/QUOTE]b", "a" + Table("A", Table("B", "x") + "y") + "b"},
        {"[QUOTE=A][QUOTE=B]x[/QUOTE]", Table("A", "[QUOTE=B]x")},
        {"[QUOTE=abc[/QUOTE]", Table("", "abc")},
        {"[QUOTE=A]]x[/QUOTE]", Table("A", "]x")},
        {"[/QUOTE][QUOTE=A]x[/QUOTE]", "[/QUOTE]" + Table("A", "x")},
        {"[QUOTE=A]x[/QUOTE] [QUOTE=B]y", Table("A", "x") + " [QUOTE=B]y"},
        {"[quote=A]x[/quote]", "[quote=A]x[/quote]"},
        {"no quotes", "no quotes"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ConvertQuotes(c.Text), c.Expected) << c.Text;
    // The steps' own building block matches the rules' sixteen pieces.
    EXPECT_EQ(QuoteToTable("[QUOTE=Ann]hi[/QUOTE]"), Table("Ann", "hi"));
}

// Quotes of quotes, Levels deep, each level named after its depth.
std::string NestedQuotes(int levels, const std::string& innermost = "deep") {
    std::string body = innermost;
    // Counting down builds from the inside out, so n1 ends up outermost: two levels around "x"
    // give "[QUOTE=n1]t1 [QUOTE=n2]t2 x[/QUOTE][/QUOTE]".
    for (int level = levels; level >= 1; --level)
        body = "[QUOTE=n" + std::to_string(level) + "]t" + std::to_string(level) + " " + body + "[/QUOTE]";
    return body;
}

TEST_F(ThreadFormatting, QuotesDeeperThanTheLimitAreFlattenedIntoTheInnermostTable) {
    // Three tables a quote; deeper quotes keep their name line and text.
    for (const int levels : {1, 3, 4, 7, 40}) {
        const std::string page = ConvertQuotes(NestedQuotes(levels));
        // One level gives a depth of 3; from two levels on it stays at 6, even for 40.
        EXPECT_EQ(TableDepth(page), 3 * std::min<std::size_t>(levels, kMaxQuoteDepth)) << levels;
        EXPECT_EQ(page.find("[QUOTE="), std::string::npos) << levels;
        EXPECT_EQ(page.find("[/QUOTE]"), std::string::npos) << levels;
        for (int level = 1; level <= levels; ++level) {
            const std::string n = std::to_string(level);
            // The text after the number matters: "n1 wrote" and "t1 " cannot be found by mistake
            // in the lines of level 10 or 11.
            EXPECT_NE(page.find("n" + n + " wrote:</b>"), std::string::npos) << levels << " " << level;
            EXPECT_NE(page.find("t" + n + " "), std::string::npos) << levels << " " << level;
        }
        EXPECT_NE(page.find("deep"), std::string::npos);
    }
    // Within the limit the tables are the rules' own.
    static_assert(kMaxQuoteDepth == 2, "the tables below nest two quotes");
    EXPECT_EQ(ConvertQuotes(NestedQuotes(2, "x")), Table("n1", "t1 " + Table("n2", "t2 x")));
    // One level deeper, the third quote keeps its name line and text inside
    // the second's table.
    EXPECT_EQ(ConvertQuotes(NestedQuotes(3, "x")),
              Table("n1", "t1 " + Table("n2", "t2 <br><b>n3 wrote:</b><br>t3 x<br>")));
    // Side by side quotes are not nested: each is a table of its own.
    std::string many;
    // Fifty neighbouring pairs must be no deeper than one pair, so the depth has to fall again at
    // each end marker instead of adding up over the page.
    for (int i = 0; i < 50; ++i)
        many += NestedQuotes(2);
    EXPECT_EQ(TableDepth(ConvertQuotes(many)), 6u);
    // Crossed markers nest as their tables do: a closing marker closes the
    // innermost table open.
    const std::string crossed = "[QUOTE=a][QUOTE=b][QUOTE=c][QUOTE=d][QUOTE=e]x[/QUOTE][/QUOTE][/QUOTE]"
                                "[/QUOTE][/QUOTE]";
    EXPECT_EQ(TableDepth(ConvertQuotes(crossed)), 3 * kMaxQuoteDepth);
}

TEST_F(ThreadFormatting, EditStampsReadAsLinesWithOrWithoutTheEditor) {
    // 45123.25 is 7/16/2023 6:00 on the server, 14:00 in UTC.
    const std::string bob = "<edited><editID>bob</editID><editDate>45123.25</editDate></edited>";
    // Having no editor id, this stamp reads "Edited on", unless another stamp after it supplies an
    // id.
    const std::string anonymous = "<edited><editDate>45123.25</editDate></edited>";
    // The server time moves ahead eight hours to UTC, and the date has to move with it.
    // 45123.6666666667 is 16:00 and becomes midnight of the next day, shown as 12:00am; 4:00
    // becomes noon, 12:00pm; 45291.75, 18:00 on the last day of 2023, falls into 2024. A stamp
    // without its end marker stays as text, like the last row's, cut off inside its date.
    const TCase cases[] = {
        {"x" + bob + "y", "x<br><br>Edited by bob on Jul/16/2023 at 2:00pm" + std::string("y")},
        {anonymous, "<br><br>Edited on Jul/16/2023 at 2:00pm"},
        // A stamp without its own id takes a later stamp's.
        {anonymous + "<edited><editID>ann</editID><editDate>45124.5</editDate></edited>",
         "<br><br>Edited by ann on Jul/16/2023 at 2:00pm<br><br>Edited by ann on Jul/17/2023 at 8:00pm"},
        {"<edited><editDate>45123.6666666667</editDate></edited>", "<br><br>Edited on Jul/17/2023 at 12:00am"},
        {"<edited><editDate>45123.1666666667</editDate></edited>", "<br><br>Edited on Jul/16/2023 at 12:00pm"},
        {"<edited><editDate>45291.75</editDate></edited>", "<br><br>Edited on Jan/1/2024 at 2:00am"},
        {"<edited><editDate>45123.25</editDate>", "<edited><editDate>45123.25</editDate>"},
        {"no stamp <editID>x</editID>", "no stamp <editID>x</editID>"},
        {"a" + bob + "b" + anonymous.substr(0, 20),
         "a<br><br>Edited by bob on Jul/16/2023 at 2:00pm" + std::string("b") + anonymous.substr(0, 20)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ConvertEditStamps(c.Text), c.Expected) << c.Text;
}

TEST_F(ThreadFormatting, StampTimesTakeTheStandardOffsetInWholeHours) {
    struct TRow {
        const char* Zone;
        int Bias;
        const char* Time;
    };
    // The bias is UTC minus local time in minutes, so it is positive west of Greenwich. Each row
    // starts from 14:00 UTC: 300 takes off five hours and gives 9:00am. The bias of -330 is cut
    // toward zero to five whole hours, giving 7:00pm, and -345 gives the same.
    const TRow rows[] = {
        {"UTC0", 0, "2:00pm"},
        {"America/New_York", 300, "9:00am"}, // July, but daylight saving is not applied
        {"Pacific/Honolulu", 600, "4:00am"},
        {"Asia/Kolkata", -330, "7:00pm"}, // the half hour is cut
        {"Asia/Kathmandu", -345, "7:00pm"},
    };
    for (const TRow& row : rows) {
        // The zone has to be set before both calls, since neither takes one as an argument and
        // each row expects a different result.
        UseZone(row.Zone);
        EXPECT_EQ(LocalStandardBiasMinutes(), row.Bias) << row.Zone;
        EXPECT_EQ(ConvertEditStamps("<edited><editDate>45123.25</editDate></edited>"),
                  std::string("<br><br>Edited on Jul/16/2023 at ") + row.Time)
            << row.Zone;
    }
}

TEST_F(ThreadFormatting, StampsUseTheLocalesMonthNamesAndSeparators) {
    TPostDateFormat format = EnglishPostDateFormat();
    // Month names are counted from zero, so index 2 is March, the month of the stamp below.
    format.ShortMonthNames[2] = "M\xC3\xA4r";
    format.DateSeparator = ".";
    format.TimeSeparator = ".";
    // ConvertEditStamps takes no format; it uses the one set here, so this must come before the
    // conversion.
    SetPostDateFormat(format);
    // 45000.25: 3/15/2023 6:00 on the server.
    EXPECT_EQ(ConvertEditStamps("<edited><editID>jo</editID><editDate>45000.25</editDate></edited>"),
              "<br><br>Edited by jo on M\xC3\xA4r.15.2023 at 2.00pm");

    // The "C" locale, and one the system does not know, read as English.
    for (const char* name : {"C", "xx_NOWHERE.nope"}) {
        // An unknown locale name must still give a usable format instead of an error.
        const TPostDateFormat c = LocalePostDateFormat(name);
        EXPECT_EQ(c.ShortMonthNames, EnglishPostDateFormat().ShortMonthNames) << name;
        EXPECT_EQ(c.DateSeparator, "/") << name;
        EXPECT_EQ(c.TimeSeparator, ":") << name;
    }
}

TEST_F(ThreadFormatting, AStampDateThatIsNoNumberWithAPointFails) {
    // The whole text has to be a number: a decimal comma, trailing letters and an empty date all
    // fail, and 1e999 is too large for a double. The error leaves ConvertEditStamps, so callers
    // must be ready for it.
    for (const char* date : {"", "45123,25", "abc", "1e999", " 45123.25x"})
        EXPECT_THROW(ConvertEditStamps(std::string("<edited><editDate>") + date + "</editDate></edited>"),
                     EConvertError)
            << date;
    // The stamp itself is complete here and only the date's end marker is lacking. That is an
    // error, whereas a stamp without its own end marker is left as text.
    EXPECT_THROW(ConvertEditStamps("<edited><editDate>45123.25</edited>"), EConvertError) << "no date end";
}

// An editor id that itself holds stamp markers is copied into its line and
// never read again, so the conversion ends.
TEST_F(ThreadFormatting, MarkersInsideAStampLineAreNotReadAgain) {
    const std::string id = "<edited><editDate>45123.25</editDate></edited>";
    const std::string line = "<br><br>Edited by " + id + " on Jul/16/2023 at 2:00pm";
    // The empty first stamp takes its editor and its date from the text behind it. The stamp held
    // inside that id is then converted in its turn, with the id around it as its editor. The
    // markers copied into the two lines stay as they are; reading them again would produce new
    // lines without end.
    EXPECT_EQ(ConvertEditStamps("<edited></edited><editID>" + id + "</editID>"),
              line + "<editID>" + line + "</editID>");
}

TEST_F(ThreadFormatting, ThePageHoldsThePostInItsFontWithTheSignatureUnderARule) {
    // The expected page below spells out this font and size, so they are checked first; a
    // different setting then fails here with a clear cause.
    EXPECT_EQ(GetPostFontFace(), "Calibri");
    EXPECT_EQ(GetPostFontSize(), 2);
    ThvThread thread;
    thread.SetBody("Hi <IMG src=\"smileys/smile.gif\">[QUOTE=Ann]hi there[/QUOTE]");
    thread.SetSignature("Sig");
    thread.SetShowSignature(true);
    // The search for "hi" marks the post's own "Hi" and the "hi" inside the quote, each in its own
    // case, while the editor's name and the signature stay plain. The image address and the quote
    // table are resolved in the same call.
    EXPECT_EQ(FormatThreadHtml(thread, "hi"),
              "<html><body bottomMargin=\"0\" leftMargin=\"8\" topMargin=\"8\" rightMargin=\"8\">"
              "<FONT face=\"Calibri, verdana, arial, helvetica\" size=\"2\">" +
                  Hit("Hi") + " <IMG src=\"" + Site() + "/smileys/smile.gif\">" + Table("Ann", Hit("hi") + " there") +
                  "<br>________________<br>Sig</font></p></body></html>");

    struct TRow {
        bool Show;
        const char* Signature;
        bool Rule;
    };
    // The rule and the signature appear only when showing is switched on and the signature is not
    // empty; either condition alone gives neither.
    for (const TRow& row : {TRow{true, "Sig", true}, TRow{true, "", false}, TRow{false, "Sig", false}}) {
        thread.SetBody("body");
        thread.SetShowSignature(row.Show);
        thread.SetSignature(row.Signature);
        const std::string page = FormatThreadHtml(thread, "");
        EXPECT_EQ(page.find("________________") != std::string::npos, row.Rule) << row.Show << row.Signature;
        // Comparing the end of the page also proves the order: body, rule, signature, closing
        // tags, with nothing in between.
        EXPECT_TRUE(page.ends_with(std::string("body") + (row.Rule ? "<br>________________<br>Sig" : "") +
                                   "</font></p></body></html>"));
    }

    // A body that cannot be converted shows as its text, markup and all.
    thread.SetBody("a<br><edited><editDate>x</editDate></edited>");
    // Without a signature the escaped text is followed directly by the closing paragraph tag,
    // which the search string relies on. FormatThreadHtml must return a page here although the
    // date "x" makes the stamp conversion throw.
    thread.SetShowSignature(false);
    EXPECT_NE(FormatThreadHtml(thread, "")
                  .find("a&lt;br&gt;&lt;edited&gt;&lt;editDate&gt;x&lt;/editDate&gt;&lt;/edited&gt;</p>"),
              std::string::npos);
}

TEST(ForumWebSite, TheConfiguredAddressWithoutItsSlashAndOnlyAPlainWebAddress) {
    struct TRow {
        const char* Line;
        const char* Address; // nullptr: refused
    };
    // The final slash is cut because image paths add their own. The scheme may be in capitals and
    // is kept as written. The address ends up inside a quoted src attribute, so a quote or an
    // angle bracket would break the tag. A missing setting, another scheme or an address without a
    // host is refused too.
    const TRow rows[] = {
        {"ForumWebSite = http://127.0.0.1:8471/forum/", "http://127.0.0.1:8471/forum"},
        {"ForumWebSite = HTTPS://forums.example.test", "HTTPS://forums.example.test"},
        {"", nullptr},
        {"ForumWebSite = javascript:alert(1)", nullptr},
        {"ForumWebSite = http://x.test/\" onload=\"y", nullptr},
        {"ForumWebSite = http://x.test/<script>", nullptr},
        {"ForumWebSite = http://", nullptr},
    };
    for (const TRow& row : rows) {
        // A new home for each row keeps the settings of one row from reaching the next.
        TestHome home;
        // The other setting is written every time, so in the row with the empty line the file
        // exists and only the forum address is absent.
        home.WriteConfig(std::string("ContentHost = 127.0.0.1:1\n") + row.Line + "\n");
        if (row.Address) {
            EXPECT_EQ(ForumWebSiteAddress(), row.Address) << row.Line;
        } else {
            // The refusal has to reach the formatting step as well: it must throw rather than
            // write an image tag with an unusable address.
            EXPECT_THROW(ForumWebSiteAddress(), EConfigError) << row.Line;
            EXPECT_THROW(ResolveSmileyImages("<IMG src=\"smileys/a.gif\">"), EConfigError) << row.Line;
        }
    }
}

} // namespace
} // namespace torvane::test
