// What a printed box keeps of a text: all of a text the box shows whole, the
// beginning (as written, a cut said by "…") of one it cannot, and never more
// than the box's lines and characters, whatever the text's words and lines.
#include <gtest/gtest.h>

#include <string>

#include "utils/BoxTextFit.h"
#include "utils/PlainTextFit.h"

namespace torvane {
namespace {

std::string RepeatedText(const std::string& part, std::size_t times) {
    std::string text;
    for (std::size_t at = 0; at < times; ++at)
        text += part;
    return text;
}

const std::string kMark(kBoxCutMark);

TEST(BoxTextFit, KeepsWhatTheBoxShowsAndMarksTheCut) {
    const TTextBox wraps{3, 10, true};
    const TTextBox lines{3, 16, false};
    const struct {
        const char* Name;
        std::string Text;
        TTextBox Box;
        std::string Kept;
        bool Cut;
    } cases[] = {
        {"empty", "", wraps, "", false},
        {"short text, wrapping", "Remote start\nKeys in the box", wraps, "Remote start\nKeys in the box", false},
        {"one line as long as the box", std::string(30, 'a'), wraps, std::string(30, 'a'), false},
        {"one word longer than the box", std::string(1 << 20, 'a'), wraps, std::string(30, 'a') + kMark, true},
        {"more lines than the box", "one\ntwo\nthree\nfour\nfive", wraps, "one\ntwo\nthree" + kMark, true},
        {"lines ended by CR LF", "one\r\ntwo\r\nthree\r\nfour", wraps, "one\r\ntwo\r\nthree" + kMark, true},
        {"short lines", "Grant Hollis\n418 Elm", lines, "Grant Hollis\n418 Elm", false},
        {"a long line among short ones", "Grant\n" + std::string(1 << 20, 'b') + "\nSpringfield", lines,
         "Grant\n" + std::string(16, 'b') + kMark + "\nSpringfield", true},
        {"more lines than the box, each cut", RepeatedText(std::string(20, 'c') + "\n", 5), lines,
         RepeatedText(std::string(16, 'c') + kMark + "\n", 2) + std::string(16, 'c') + kMark, true},
        {"more short lines than the box", "a\nb\nc\nd", lines, "a\nb\nc" + kMark, true},
        {"a last line end", "a\nb\nc\n", lines, "a\nb\nc\n", false},
    };
    for (const auto& c : cases) {
        const TBoxText kept = FitTextToBox(c.Text, c.Box);
        EXPECT_EQ(kept.Text, c.Kept) << c.Name;
        EXPECT_EQ(kept.Cut, c.Cut) << c.Name;
    }
}

// However long the text, its words or its lines, what the box keeps is
// within its lines and characters, costs no more than that to lay out, and
// reads as written up to its first cut.
TEST(BoxTextFit, NoTextKeepsMoreThanTheBoxHolds) {
    const std::string acute = "\xCC\x81";
    const std::string han = "\xE6\xBC\xA2";
    const std::string texts[] = {
        std::string(1 << 20, 'w'),   RepeatedText("Remote start ", 80000),
        RepeatedText("\n", 1 << 20), "e" + RepeatedText(acute, 200000),
        RepeatedText(han, 300000),   RepeatedText("a" + acute + "\xD7\x90", 100000),
    };
    const TTextBox boxes[] = {{6, 190, true}, {6, 190, false}, {1, 40, false}};
    for (const TTextBox& box : boxes)
        for (const std::string& text : texts) {
            const std::string kept = FitTextToBox(text, box).Text;
            const int chars = box.Wraps ? box.Lines * box.CharsPerLine : box.CharsPerLine;
            TPlainTextLimits within;
            within.MaxLines = box.Lines;
            within.MaxLineChars = chars + 1; // and the cut's mark
            within.MaxLineWork = 2 * static_cast<std::uint64_t>(chars) + 16;
            within.MaxExtraWork = 2 * static_cast<std::uint64_t>(chars) + 16;
            within.WrapsLines = box.Wraps;
            EXPECT_TRUE(FitPlainText(kept, within).Fits()) << kept.size() << " bytes kept in " << box.Lines;
            // Up to its first cut, the text as written.
            const std::string before = kept.substr(0, kept.find(kBoxCutMark));
            EXPECT_EQ(text.compare(0, before.size(), before), 0) << before.size() << " bytes before the cut";
        }
}

TEST(BoxTextFit, ABoxCountsItsLinesAndItsNarrowestCharacters) {
    // 111 pixels of 14-pixel lines; 345 pixels of an 11-pixel font.
    const TTextBox box = TextBoxOf(345, 111, 14, 11, true);
    EXPECT_EQ(box.Lines, 8);
    EXPECT_GE(box.CharsPerLine, 345 / 2);
    EXPECT_LE(box.CharsPerLine, 345);
    EXPECT_TRUE(box.Wraps);
    // Nothing is smaller than one line of one character.
    const TTextBox none = TextBoxOf(0, 0, 0, 0, false);
    EXPECT_EQ(none.Lines, 1);
    EXPECT_EQ(none.CharsPerLine, 1);
}

} // namespace
} // namespace torvane
