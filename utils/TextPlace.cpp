#include "utils/TextPlace.h"

#include <climits>

#include "utils/BoundedRichText.h"
#include "utils/CombiningMarks.h"
#include "utils/PlainTextFit.h"

namespace torvane {

namespace {

// "…" is one UTF-16 unit.
constexpr std::size_t kCutMarkUnits = 1;

// The beginning of Text of at most Bytes bytes, ending between characters.
std::string_view Utf8Beginning(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

// An ASCII letter, digit or sign: inside a word, no line end, no mark.
bool IsAsciiWordByte(char c) { return c > ' ' && c < 0x7F; }

// Text within the place's characters, lines and words; Cut when anything
// was left out but for a word cut.
std::string KeepCharactersLinesAndWords(std::string_view text, const TTextPlace& place, bool& cut) {
    const auto maxChars = static_cast<std::size_t>(place.MaxChars > 0 ? place.MaxChars : 0);
    const auto maxWord = static_cast<std::size_t>(place.MaxWordChars > 0 ? place.MaxWordChars : INT_MAX);
    std::string kept;
    std::size_t units = 0;
    int lines = 1;
    std::size_t wordChars = 0;
    bool skippingWord = false;
    for (std::size_t at = 0; at < text.size();) {
        // The rest of a word cut, letters and signs at a time.
        if (skippingWord && IsAsciiWordByte(text[at])) {
            ++at;
            continue;
        }
        if (const std::size_t end = PlainTextLineEndLength(text, at); end != 0) {
            // A line end before another line the place has no room for.
            if (lines >= place.MaxLines || units + 1 > maxChars) {
                cut = true;
                return kept;
            }
            kept.append(text.substr(at, end));
            at += end;
            units += 1;
            ++lines;
            wordChars = 0;
            skippingWord = false;
            continue;
        }
        const std::size_t length = Utf8CharacterLength(text, at);
        const std::string_view unit = text.substr(at, length);
        at += length;
        const char32_t code = CodePointOfTextUnit(unit);
        const bool mark = code != 0 && JoinsAdjacentCharacter(code);
        if (IsWordBoundary(code)) {
            wordChars = 0;
            skippingWord = false;
        } else if (!mark && ++wordChars > maxWord && !skippingWord) {
            if (units + kCutMarkUnits > maxChars) {
                cut = true;
                return kept;
            }
            kept.append(kTextCutMark);
            units += kCutMarkUnits;
            skippingWord = true;
        }
        if (skippingWord)
            continue;
        const std::size_t unitUnits = length == 4 ? 2 : 1;
        if (units + unitUnits > maxChars) {
            cut = true;
            return kept;
        }
        kept.append(unit);
        units += unitUnits;
    }
    return kept;
}

} // namespace

std::string FitTextToPlace(std::string_view text, const TTextPlace& place) {
    const std::string_view read = Utf8Beginning(text, kTextPlaceMaxReadBytes);
    bool cut = read.size() < text.size();
    std::string kept = KeepCharactersLinesAndWords(read, place, cut);
    TRichTextLimits bounds;
    bounds.MaxWordChars = place.BreakWordChars > 0 ? place.BreakWordChars : INT_MAX;
    kept = BoundPlainText(kept, bounds);
    // What the text costs to lay out, its mix of scripts and marks counted.
    TPlainTextLimits work;
    work.MaxLineChars = INT_MAX;
    work.MaxLines = INT_MAX;
    work.MaxLineWork = place.MaxWork;
    work.MaxExtraWork = place.MaxWork;
    work.WrapsLines = place.BreakWordChars > 0;
    if (const TPlainTextFit fit = FitPlainText(kept, work); !fit.Fits()) {
        kept.resize(fit.Bytes);
        cut = true;
    }
    // One mark says it where a word cut ends the text as well.
    if (cut && !std::string_view(kept).ends_with(kTextCutMark))
        kept.append(kTextCutMark);
    return kept;
}

} // namespace torvane
