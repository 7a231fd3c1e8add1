#include "utils/PlainTextFit.h"

#include <algorithm>

#include "utils/CombiningMarks.h"
#include "utils/ScriptRuns.h"

namespace torvane {

namespace {

// Work is kept in 6000ths of a character, so that every part of the
// estimate (PlainTextFit.h) is a whole number.
constexpr std::uint64_t kWorkScale = 6000;
constexpr std::uint64_t kLineCharWork = kWorkScale;
constexpr std::uint64_t kLineWideCharWork = 3 * kWorkScale;
constexpr std::uint64_t kLineThaiCharWork = 8 * kWorkScale;
constexpr std::uint64_t kLineRunWork = 12 * kWorkScale;
constexpr std::uint64_t kLineMarkWork = 2 * kWorkScale;
// A cluster of N marks: N x N / 40, added mark by mark.
constexpr std::uint64_t kLineClusterWorkPerStep = kWorkScale / 40;
// A word of Length characters and Runs runs: Length x (Length + 36 x Runs)
// / 6000.
constexpr std::uint64_t kLineWordRunWeight = 36;

// The bytes of the line end that starts at Text[At], or 0.
std::size_t LineEndLength(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == '\n')
        return 1;
    if (c == '\r')
        return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    // U+2029 (E2 80 A9), U+FDD0 and U+FDD1 (EF B7 90, EF B7 91).
    const std::string_view rest = text.substr(at, 3);
    if (rest == "\xE2\x80\xA9" || rest == "\xEF\xB7\x90" || rest == "\xEF\xB7\x91")
        return 3;
    return 0;
}

// Blanks and the zero-width space: a line may break after them.
bool IsBreakingBlank(char32_t code) {
    return code == ' ' || code == '\t' || code == 0x1680 || (code >= 0x2000 && code <= 0x200B && code != 0x2007) ||
           code == 0x205F || code == 0x3000;
}

// Characters of the wide scripts, each a word of its own to the line
// breaker: Han, kana, Bopomofo, Yi, Hangul syllables, compatibility and
// full-width forms.
bool IsWideCharacter(char32_t code) {
    return (code >= 0x2E80 && code <= 0xA4CF) || (code >= 0xAC00 && code <= 0xD7A3) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFE30 && code <= 0xFE4F) ||
           (code >= 0xFF00 && code <= 0xFF60) || (code >= 0xFFE0 && code <= 0xFFE6) ||
           (code >= 0x20000 && code <= 0x3FFFD);
}

// Thai, which the line breaker parts into words with a dictionary.
bool IsThaiCharacter(char32_t code) { return code >= 0x0E00 && code <= 0x0E7F; }

// Emoji, which a line may break between as between characters of the wide
// scripts.
bool IsPictograph(char32_t code) { return code >= 0x1F300 && code <= 0x1FAFF; }

bool IsLatinLetter(char32_t code) { return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'); }

// The estimated layout work of one line as its characters come.
class TLineWork {
public:
    explicit TLineWork(bool wraps) : wraps_(wraps) {}

    // The work that Code (Units UTF-16 units) adds to its line.
    std::uint64_t Add(char32_t code, std::size_t units) {
        if (code != 0 && JoinsAdjacentCharacter(code)) {
            ++marks_;
            return kLineMarkWork + (2 * marks_ - 1) * kLineClusterWorkPerStep;
        }
        marks_ = 0;
        // A line may break between a slash and a letter (in addresses and
        // base64); never before a slash, a digit or a mark.
        if (afterSlash_ && IsLatinLetter(code))
            EndWord();
        afterSlash_ = code == '/';
        if (IsBreakingBlank(code)) {
            EndWord();
            return kLineCharWork * units;
        }
        const bool wide = IsWideCharacter(code);
        // Kana and Han in turn lay out as fast as one script: the wide
        // scripts are one run here.
        const bool newRun = runs_.Begins(wide ? char32_t(0x4E00) : code);
        const std::uint64_t runWork = newRun ? kLineRunWork : 0;
        // Characters a line may break before and after: each a word.
        if (wide || IsThaiCharacter(code) || IsPictograph(code)) {
            EndWord();
            if (wide)
                return runWork + kLineWideCharWork;
            return runWork + (IsThaiCharacter(code) ? kLineThaiCharWork : kLineCharWork * units);
        }
        if (!wraps_)
            return runWork + kLineCharWork * units;
        const std::uint64_t before = WordWork();
        wordChars_ += units;
        wordRuns_ += newRun ? 1 : 0;
        return runWork + kLineCharWork * units + (WordWork() - before);
    }
    void NewLine() { *this = TLineWork(wraps_); }

private:
    std::uint64_t WordWork() const { return wordChars_ * (wordChars_ + kLineWordRunWeight * wordRuns_); }
    void EndWord() { wordChars_ = wordRuns_ = 0; }

    bool wraps_;
    TScriptRuns runs_;
    std::uint64_t marks_ = 0;
    bool afterSlash_ = false;
    std::uint64_t wordChars_ = 0;
    std::uint64_t wordRuns_ = 0;
};

} // namespace

std::size_t PlainTextLineEndLength(std::string_view text, std::size_t at) { return LineEndLength(text, at); }

bool IsWordBoundary(char32_t code) {
    return IsBreakingBlank(code) || IsWideCharacter(code) || IsThaiCharacter(code) || IsPictograph(code);
}

TPlainTextLineEnd FindPlainTextLineEnd(std::string_view text, std::size_t at) {
    for (; at < text.size(); at += Utf8CharacterLength(text, at))
        if (const std::size_t end = LineEndLength(text, at); end != 0)
            return {at, at + end};
    return {text.size(), text.size()};
}

TPlainTextFit FitPlainText(std::string_view text, const TPlainTextLimits& limits) {
    TPlainTextFit fit;
    const auto maxChars = static_cast<std::size_t>(limits.MaxLineChars > 0 ? limits.MaxLineChars : 0);
    const auto maxLines = static_cast<std::size_t>(limits.MaxLines > 0 ? limits.MaxLines : 0);
    const bool counted = limits.MaxLineWork > 0 || limits.MaxExtraWork > 0;
    TLineWork work(limits.WrapsLines);
    std::uint64_t lineWork = 0;
    std::uint64_t extraWork = 0;
    std::uint64_t mostLineWork = 0;
    // Lines ended so far, and where the current one begins.
    std::size_t lines = 0;
    std::size_t lineStart = 0;
    const auto keep = [&](std::size_t bytes) {
        fit.Bytes = bytes;
        fit.LineWork = std::max(mostLineWork, lineWork) / kWorkScale;
        fit.ExtraWork = extraWork / kWorkScale;
        fit.Lines = lines;
        return fit;
    };
    std::size_t lineChars = 0;
    for (std::size_t at = 0; at < text.size();) {
        // Anything here begins or ends one more line.
        if (lines >= maxLines) {
            fit.ManyLines = true;
            return keep(lineStart);
        }
        if (const std::size_t end = LineEndLength(text, at); end != 0) {
            ++lines;
            at += end;
            lineStart = at;
            lineChars = 0;
            mostLineWork = std::max(mostLineWork, lineWork);
            lineWork = 0;
            work.NewLine();
            continue;
        }
        // A character past the plane of 16-bit codes is two units.
        const std::size_t length = Utf8CharacterLength(text, at);
        const std::size_t units = length == 4 ? 2 : 1;
        if (lineChars + units > maxChars) {
            fit.LongLine = true;
            return keep(at);
        }
        if (counted) {
            const std::uint64_t added = work.Add(CodePointOfTextUnit(text.substr(at, length)), units);
            const std::uint64_t extra = added - std::min(added, kLineCharWork * units);
            if (limits.MaxLineWork > 0 && lineWork + added > limits.MaxLineWork * kWorkScale) {
                fit.CostlyLine = true;
                return keep(at);
            }
            if (limits.MaxExtraWork > 0 && extraWork + extra > limits.MaxExtraWork * kWorkScale) {
                fit.CostlyText = true;
                return keep(at);
            }
            lineWork += added;
            extraWork += extra;
        }
        lineChars += units;
        at += length;
    }
    return keep(text.size());
}

} // namespace torvane
