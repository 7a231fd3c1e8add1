// An outside text cut to what its place shows: everything up to a cut as
// written, every cut said by "…", long words cut or given break
// opportunities, and the place's bounds kept whatever the text.
#include <gtest/gtest.h>

#include <string>

#include "utils/PlainTextFit.h"
#include "utils/TextPlace.h"

namespace torvane::text_place_test {
namespace {

const std::string kCut(kTextCutMark);
const std::string kBreak = "\xE2\x80\x8B";

std::string Repeat(const std::string& part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// UTF-16 units of a UTF-8 text.
std::size_t Units(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The text without the break opportunities the fit put in.
std::string WithoutBreaks(std::string text) {
    for (std::size_t at = text.find(kBreak); at != std::string::npos; at = text.find(kBreak, at))
        text.erase(at, kBreak.size());
    return text;
}

TEST(TextPlace, KeepsWhatFitsAsWrittenAndSaysEachCut) {
    const TTextPlace small{40, 2, 10, 0, 1000};
    const struct {
        const char* Name;
        std::string Text;
        std::string Shown;
    } cases[] = {
        {"a short text", "Harbor Fleet", "Harbor Fleet"},
        {"an empty one", "", ""},
        {"two lines", "Harbor\nFleet", "Harbor\nFleet"},
        {"a third line", "a\nb\nc", "a\nb" + kCut},
        {"a long word, the text going on", "An invoice for " + std::string(5000, 'x') + " of 12.50",
         "An invoice for " + std::string(10, 'x') + kCut + " of 12.50"},
        {"a long word at the end", "For " + std::string(1 << 20, 'x'), "For " + std::string(10, 'x') + kCut},
        {"more characters than the place holds", Repeat("abcd ", 20), Repeat("abcd ", 8) + kCut},
        {"a word of ten", "0123456789", "0123456789"},
        {"a word of eleven", "0123456789a", "0123456789" + kCut},
        // A wide script is a word a character.
        {"Han", Repeat("\xE4\xB8\xAD", 30), Repeat("\xE4\xB8\xAD", 30)},
        // Never half a character at a cut.
        {"astral characters", Repeat("\xF0\x9F\x98\x80", 30), Repeat("\xF0\x9F\x98\x80", 20) + kCut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string shown = FitTextToPlace(c.Text, small);
        EXPECT_EQ(shown, c.Shown);
        EXPECT_LE(Units(shown), 41u);
    }
}

TEST(TextPlace, AWrappedPlaceGetsBreakOpportunitiesInALongWordAndStaysWithinItsWork) {
    // A label: a word of 200 letters kept whole, with a break opportunity
    // every 80 characters; one of 1 MB cut after 256.
    const std::string word(200, 'w');
    const std::string shown = FitTextToPlace("Customer " + word + " owes", kLabelPlace);
    EXPECT_EQ(WithoutBreaks(shown), "Customer " + word + " owes");
    EXPECT_EQ(shown.find(kBreak), std::string("Customer ").size() + 80);

    for (const std::size_t length : {std::size_t(4096), std::size_t(32768), std::size_t(1) << 20}) {
        SCOPED_TRACE(length);
        for (const TTextPlace& place : {kLabelPlace, kCellPlace}) {
            const std::string fitted = FitTextToPlace("For " + std::string(length, 'x') + " dated 2031-05-06", place);
            EXPECT_EQ(WithoutBreaks(fitted), "For " + std::string(static_cast<std::size_t>(place.MaxWordChars), 'x') +
                                                 kCut + " dated 2031-05-06");
            TPlainTextLimits work;
            work.MaxLineWork = place.MaxWork;
            work.MaxExtraWork = place.MaxWork;
            work.WrapsLines = place.BreakWordChars > 0;
            EXPECT_TRUE(FitPlainText(fitted, work).Fits());
        }
    }

    // Scripts in turn cost a run each: the text is cut within the work.
    const std::string mixed = Repeat("a\xD0\xB0", 3000);
    const std::string fitted = FitTextToPlace(mixed, kCellPlace);
    EXPECT_TRUE(fitted.ends_with(kCut));
    EXPECT_EQ(mixed.compare(0, fitted.size() - kCut.size(), fitted, 0, fitted.size() - kCut.size()), 0)
        << "what is kept is as written";
    TPlainTextLimits work;
    work.MaxLineWork = kCellPlace.MaxWork;
    work.MaxExtraWork = kCellPlace.MaxWork;
    work.WrapsLines = false;
    EXPECT_TRUE(FitPlainText(fitted, work).Fits());

    // Thousands of marks on a letter: a few kept.
    EXPECT_LT(FitTextToPlace("e" + Repeat("\xCC\x81", 5000), kLabelPlace).size(), 40u);
}

} // namespace
} // namespace torvane::text_place_test
