// A page from outside as a view shows it: its beginning, bounded as every
// untrusted rich text, cut with a notice when longer than what is read or
// than the budget; the sheets a page takes in are bounded with it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HostileRichText.h"
#include "utils/BoundedPage.h"

namespace torvane::test {
namespace {

const std::string kNotice = std::string("<p><i>") + kPageCutNotice + "</i></p>";

bool EndsWith(const std::string& text, const std::string& end) {
    // The size check has to come first: with a text shorter than the end, the subtraction would
    // wrap around and compare() would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(BoundedPage, APageWithinTheBudgetIsItsBoundedTextWithoutANotice) {
    const std::string html = "<html><body><h1>Welcome</h1><p>Select a <b>vehicle</b>.</p></body></html>";
    const TBoundedPage page = BoundPage(html);
    EXPECT_FALSE(page.Cut);
    EXPECT_EQ(page.Html, BoundRichText(html).Html);
}

TEST(BoundedPage, ALongPageIsCutWithANotice) {
    const TRichTextLimits limits;
    // Each input has "begin" near its start, so finding it shows that the beginning was kept. In
    // the comments case hardly anything is laid out, so the limit on bytes read makes the cut.
    const struct {
        const char* Name;
        std::string Html;
    } cases[] = {
        {"one paragraph of 4 MB", OneParagraph(4'000'000)},
        {"a remote call's frame (128 MiB)", "<p>" + OneParagraph(std::size_t(128) << 20)},
        {"markup past what is read", "begin " + RepeatText("<!-- a comment the budget never sees -->", 40000)},
        {"paragraphs over the budget within what is read", "<p>begin" + RepeatText("<p>Check the fuse.", 40000)},
    };
    for (const auto& c : cases) {
        const TBoundedPage page = BoundPage(c.Html);
        EXPECT_TRUE(page.Cut) << c.Name;
        EXPECT_TRUE(EndsWith(page.Html, kNotice)) << c.Name;
        EXPECT_NE(page.Html.find("begin"), std::string::npos) << c.Name;
        // Bounding the result a second time measures the work of the page as delivered, notice
        // included.
        EXPECT_LE(BoundRichText(page.Html).LayoutWork, limits.MaxLayoutWork + 64) << c.Name;
        // Output can outgrow the input read, as closing tags and the notice are added; 64 << 10
        // allows 65,536 bytes for that.
        EXPECT_LE(page.Html.size(), kMaxPageBytesRead + (std::size_t(64) << 10)) << c.Name;
    }
}

TEST(BoundedPage, TheSheetsTakenInAreBoundedWithThePage) {
    std::size_t seen = 0;
    const TBoundedPage page = BoundPage(OneParagraph(4'000'000), {}, kMaxPageBytesRead, [&](std::string_view text) {
        seen = text.size();
        // Only the first 1000 bytes are handed back, so the cut expected below comes from the long
        // input and not from the length of this result.
        return "<style>@import url(/dev/zero);\np { color: #008000; background: url(/dev/zero) }</style>" +
               std::string(text.substr(0, 1000));
    });
    // This would also hold at 0, had the callback not run; finding the colour below shows its
    // result was used.
    EXPECT_LE(seen, kMaxPageBytesRead);
    EXPECT_TRUE(page.Cut);
    EXPECT_NE(page.Html.find("#008000"), std::string::npos) << page.Html.substr(0, 400);
    EXPECT_EQ(page.Html.find("/dev/zero"), std::string::npos) << page.Html.substr(0, 400);
}

} // namespace
} // namespace torvane::test
