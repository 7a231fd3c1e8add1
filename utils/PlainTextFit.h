#pragma once
// How much of a plain text a plain text view (QPlainTextEdit) lays out in
// time. The view makes a block of each line, about 4 microseconds apiece,
// and lays out only the blocks in sight, but each of them whole, again on
// every change to it: so what it costs is the number of lines and what the
// lines in sight cost to lay out. The text view of the preview page holds
// texts within a count of lines and a length of line (marks and words
// bounded first, as BoundPlainText does); the post editor, which changes
// nothing of a text it holds, within a count of lines and the estimated
// layout work of its lines.
//
// The work of a line is counted in characters of Latin prose laid out
// (about 0.4 microseconds each), from what Qt's layout of a wrapped line in
// a plain text view of 740 pixels was measured to take (bench_long_texts;
// a narrower view costs more where words are longer than a line):
// - a character of a wide script (Han, kana, Hangul) about three, a Thai
//   character (broken into words by a dictionary) about eight;
// - a run of another script or direction of writing (ScriptRuns.h) about
//   twelve more: Qt shapes each run on its own; kana and Han are one run;
// - a word (the characters between two break opportunities: blanks, each
//   character of a wide script, Thai or pictograph, a slash before a
//   letter) longer than a line is scanned again from each
//   line's start for every line it fills, and across each run in it:
//   Length x (Length + 36 x Runs) / 6000 more. A word of one script costs
//   little until it is tens of thousands of letters long; one of two
//   scripts in turn is slow from a few thousand;
// - a mark twice a character, and a character with N marks after it
//   N x N / 40 more: Qt shapes and measures a cluster as a whole.
// Only the lines in sight are laid out, each whole, so a text is bounded
// by the work of its longest line and by what all its lines cost beyond
// their characters (many short lines of marks could all be in sight).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace torvane {

struct TPlainTextLimits {
    // Characters (UTF-16 units, as the view counts them) of one line.
    int MaxLineChars = 16384;
    int MaxLines = 30000;
    // The estimated layout work of one line; 0 counts none.
    std::uint64_t MaxLineWork = 0;
    // What all lines together cost beyond a character each; 0 counts none.
    std::uint64_t MaxExtraWork = 0;
    // The view wraps lines, and so breaks words longer than a line again
    // for every line they fill (a line edit does not).
    bool WrapsLines = true;
};

struct TPlainTextFit {
    // Bytes of the longest beginning within the caps: the whole text when
    // it fits; else up to the last character that keeps its line within
    // MaxLineChars and MaxLineWork and all lines within MaxExtraWork, or up
    // to the end of the last line allowed (its line end included).
    std::size_t Bytes = 0;
    // What the text passes first, reading from its beginning.
    bool LongLine = false;
    bool ManyLines = false;
    // A line over MaxLineWork, or the lines over MaxExtraWork.
    bool CostlyLine = false;
    bool CostlyText = false;
    // The work of the costliest line and the extra work of all lines, of
    // the beginning kept (counted only with a work cap).
    std::uint64_t LineWork = 0;
    std::uint64_t ExtraWork = 0;
    // Lines ended within the beginning kept.
    std::size_t Lines = 0;
    bool Fits() const { return !LongLine && !ManyLines && !CostlyLine && !CostlyText; }
    bool Costly() const { return CostlyLine || CostlyText; }
};

// The lines of Text (UTF-8) as the view's reader makes them: a line ends at
// LF, CR, CR LF (one end), U+2029, U+FDD0 or U+FDD1; a last line without an
// end counts when it is not empty.
TPlainTextFit FitPlainText(std::string_view text, const TPlainTextLimits& limits = {});

// Where the line that holds Text[At] ends: its line end's first byte and
// the byte after it (both the text's size for a last line without one).
struct TPlainTextLineEnd {
    std::size_t At = 0;
    std::size_t Next = 0;
};
TPlainTextLineEnd FindPlainTextLineEnd(std::string_view text, std::size_t at);

// The bytes of the line end that begins at Text[At] (a CR LF is one), or 0.
std::size_t PlainTextLineEndLength(std::string_view text, std::size_t at);

// Whether a line may break before or after Code, as the estimate above
// reads it: a blank or the zero-width space (a break after it), a
// character of a wide script, Thai or a pictograph (each a word of its own).
// The characters between two such are one word.
bool IsWordBoundary(char32_t code);

} // namespace torvane
