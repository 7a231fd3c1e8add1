#pragma once
// A text from outside (the accounting package's names, addresses and memos,
// an appointment's work and notes) as a box of fixed size shows it, on a
// printed page: cut, before anything lays it out, to what the box can show,
// so that drawing it costs about what an ordinary line costs however long
// the text or its words are (what a line costs is PlainTextFit's estimate).
//
// What a box can show is counted generously, so a cut never takes what the
// box would have shown: its lines, each of as many characters as its width
// holds of the narrowest ones. A line longer than that is broken or cut
// wherever it reaches it, inside a word too. A cut is said by "…" at its
// place.
#include <string>
#include <string_view>

namespace torvane {

struct TTextBox {
    // Lines the box's height holds.
    int Lines = 1;
    // Characters of the narrowest kind the box's width holds.
    int CharsPerLine = 1;
    // A line longer than the width goes on below (words broken where they
    // must be); else each line is one line of the box, cut at its end.
    bool Wraps = true;
};

// The box of Width x Height pixels whose lines are LineSpacing pixels apart,
// in a font of FontPixels pixels.
TTextBox TextBoxOf(double width, double height, double lineSpacing, double fontPixels, bool wraps);

struct TBoxText {
    // The beginning of the text the box can show, with "…" after each cut.
    std::string Text;
    bool Cut = false;
};

// A wrapping box keeps the text's beginning up to the box's lines and
// characters. A box of single lines keeps each of its first lines up to the
// characters of one ("…" where a line is cut) and "…" after the last when
// more lines follow.
TBoxText FitTextToBox(std::string_view text, const TTextBox& box);

// What marks a cut.
inline constexpr std::string_view kBoxCutMark = "\xE2\x80\xA6";

} // namespace torvane
