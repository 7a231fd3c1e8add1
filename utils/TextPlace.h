#pragma once
// An outside text (a customer's or an item's name, a memo, a server's
// answer) cut to what the place it is shown in can show, before Qt lays it
// out. What a text costs Qt to lay out grows with its length, with each word
// longer than a line (scanned again for every line it fills, and it sets the
// least width of a wrapped label to its own) and with its mix of scripts and
// marks (PlainTextFit.h); a place shows only a few lines of a few hundred
// characters. So a text is kept within a place's characters and lines, a
// word longer than the place could show is cut, a long word a wrapped place
// may break is given break opportunities, and what is left is held within
// the estimated layout work of the place: laying it out then costs about
// what an ordinary line costs, whatever the text was.
//
// Every cut is said: "…" stands where something was left out, and all
// before it is as written (but for the break opportunities, zero-width
// spaces, which show nothing, and marks after a character past a few).
// Fitting reads a text up to where its place is full, the rest of a word cut
// passed over a few bytes a nanosecond, and never more than
// kTextPlaceMaxReadBytes ("…" says what was not read): a text costs its
// place's layout and at most about a millisecond a megabyte before it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvane {

struct TTextPlace {
    // Characters (UTF-16 units) kept, line ends included.
    int MaxChars = 0;
    // Lines kept: a line end after the last one is a cut.
    int MaxLines = 0;
    // Characters of a word (between two break opportunities, PlainTextFit's
    // IsWordBoundary) kept: the rest of a longer word is left out and "…"
    // said in its place; the text goes on after the word.
    int MaxWordChars = 0;
    // A break opportunity after every this many characters of a word, so a
    // wrapped place breaks it within its room (0: none, for a place of one
    // unwrapped line).
    int BreakWordChars = 0;
    // The estimated layout work (PlainTextFit.h: characters of Latin prose)
    // of the longest line and of all lines beyond their characters.
    std::uint64_t MaxWork = 0;
};

// A label or a tool tip: about a screen of lines. Laid out in well under
// 2 ms a time (a label is laid out a few times at each show and each step
// of a resize).
inline constexpr TTextPlace kLabelPlace{4096, 64, 256, 80, 8192};

// A cell or an item of a view or a list: one line as wide as a screen (a
// few lines where a view draws line ends). Laid out in about 0.1 ms.
inline constexpr TTextPlace kCellPlace{256, 4, 128, 0, 1024};

// Bytes of a text (UTF-8) read at most to fit it.
inline constexpr std::size_t kTextPlaceMaxReadBytes = std::size_t(4) << 20;

// What is said where a text is cut.
inline constexpr std::string_view kTextCutMark = "\xE2\x80\xA6";

// Text (UTF-8) as Place shows it: unchanged when it is within every bound.
std::string FitTextToPlace(std::string_view text, const TTextPlace& place);

} // namespace torvane
