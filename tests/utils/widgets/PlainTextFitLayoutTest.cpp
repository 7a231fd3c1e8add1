// The lines of a plain text as Qt's plain text reader makes them, against
// FitPlainText: its verdict is Qt's, the beginning it keeps reads within the
// caps, and one character more would not.
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/HostileRichText.h"
#include "utils/CombiningMarks.h"
#include "utils/PlainTextFit.h"

namespace torvane {
namespace {

// Lengths are in UTF-16 units, as QTextDocument counts them, not in bytes or whole characters:
// five clefs make a line of 10, over a cap of 8.
struct TQtLines {
    int Lines = 0;
    int LongestLine = 0;
};

// Lines as the view shows them: its blocks, less an empty last one (the
// place after a final line end).
TQtLines ReadAsQtDoes(const std::string& text) {
    QTextDocument document;
    document.setPlainText(QString::fromStdString(text));
    TQtLines read;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        ++read.Lines;
        // A block's length includes its separator, so an empty line measures 1 and is recorded as
        // 0.
        read.LongestLine = std::max(read.LongestLine, block.length() - 1);
    }
    // At most one block is dropped. "ab\ncd\nef\n" has four blocks and counts as 3 lines, within
    // the cap; a second final line end makes it 4, over it. An empty text is one empty block and
    // so 0 lines.
    if (document.lastBlock().length() == 1)
        --read.Lines;
    return read;
}

bool WithinCaps(const TQtLines& read, const TPlainTextLimits& limits) {
    return read.Lines <= limits.MaxLines && read.LongestLine <= limits.MaxLineChars;
}

// The bytes of the line end or the character at At.
std::size_t NextUnit(const std::string& text, std::size_t at) {
    // CR LF goes in as a pair, since the two bytes end one line together.
    if (text.compare(at, 2, "\r\n") == 0)
        return 2;
    return Utf8CharacterLength(text, at);
}

TEST(PlainTextFit, KeepsTheLongestBeginningQtReadsWithinTheCaps) {
    // At most 8 units a line and 3 lines, small enough to check each short case by eye.
    const TPlainTextLimits small{8, 3};
    const std::string clef = "\xF0\x9D\x84\x9E"; // two units
    const std::string separator = "\xE2\x80\xA9";
    const struct {
        const char* Name;
        std::string Text;
        TPlainTextLimits Limits;
    } cases[] = {
        {"short lines", "ab\ncd\nef", small},
        {"the most lines, ended", "ab\ncd\nef\n", small},
        {"one line more", "ab\ncd\nef\ng", small},
        {"one empty line more", "ab\ncd\nef\n\n", small},
        {"CR LF is one end", "ab\r\ncd\r\nef\r\ngh", small},
        {"CR alone", "ab\rcd\ref\rgh", small},
        {"LF CR is two", "ab\n\rcd", small},
        {"separators", "ab" + separator + "cd" + separator + "ef" + separator + "gh", small},
        {"noncharacters that end a block",
         "ab\xEF\xB7\x90"
         "cd\xEF\xB7\x91"
         "ef\xEF\xB7\x91gh",
         small},
        {"the longest line", "12345678\nab", small},
        {"a line too long", "123456789\nab", small},
        {"a long last line", "ab\n123456789", small},
        {"characters of two units", test::RepeatText(clef, 5), small},
        {"a pair across the cap", "1234567" + clef, small},
        {"marks", "a" + test::RepeatText("\xCC\x81", 10), small},
        {"an empty text", "", small},
        {"many short lines (1 MiB)", test::HostileTextFiles()[0].Html, {}},
        {"short lines ended by CR (1 MiB)", test::HostileTextFiles()[1].Html, {}},
        {"short lines ended by separators (1 MiB)", test::HostileTextFiles()[2].Html, {}},
        {"lines of 16 KB of mixed writing", test::HostileTextFiles()[3].Html, {}},
        {"one paragraph of 1 MB", test::OneParagraph(1000000), {}},
    };
    // Both the whole text and the part kept are read back through QTextDocument, so FitPlainText
    // is never measured by its own count.
    for (const auto& c : cases) {
        const TPlainTextFit fit = FitPlainText(c.Text, c.Limits);
        EXPECT_EQ(fit.Fits(), WithinCaps(ReadAsQtDoes(c.Text), c.Limits)) << c.Name;
        // NextUnit needs an offset inside the text, because compare throws when the offset is past
        // the end.
        ASSERT_LE(fit.Bytes, c.Text.size()) << c.Name;
        const std::string kept = c.Text.substr(0, fit.Bytes);
        EXPECT_TRUE(WithinCaps(ReadAsQtDoes(kept), c.Limits)) << c.Name;
        if (fit.Fits()) {
            EXPECT_EQ(fit.Bytes, c.Text.size()) << c.Name;
            continue;
        }
        // Exactly one reason is given for a cut, never both and never neither.
        EXPECT_NE(fit.LongLine, fit.ManyLines) << c.Name;
        // Adds the next whole unit to what was kept and expects a cap to break. For "1234567" and
        // a clef, 7 bytes are kept; the clef's 4 bytes would bring the line to 9 units.
        const std::string more = c.Text.substr(0, fit.Bytes + NextUnit(c.Text, fit.Bytes));
        EXPECT_FALSE(WithinCaps(ReadAsQtDoes(more), c.Limits)) << c.Name;
    }
}

} // namespace
} // namespace torvane
