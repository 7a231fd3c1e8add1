#pragma once
// How much of a plain text a plain text view (QPlainTextEdit) lays out in
// time. The view makes a block of each line, about 4 microseconds apiece,
// and lays out only the blocks in sight, but each of them whole, again on
// every change to it: so what it costs is the number of lines and the
// length of the longest one (marks and words are bounded first, as
// BoundPlainText does). The text view of the preview page and the post
// editor hold texts within these caps.
#include <cstddef>
#include <string_view>

namespace torvane {

struct TPlainTextLimits {
    // Characters (UTF-16 units, as the view counts them) of one line.
    int MaxLineChars = 16384;
    int MaxLines = 30000;
};

struct TPlainTextFit {
    // Bytes of the longest beginning within the caps: the whole text when
    // it fits; else up to the last character of a line too long that stays
    // within MaxLineChars, or up to the end of the last line allowed (its
    // line end included).
    std::size_t Bytes = 0;
    // What the text passes first, reading from its beginning.
    bool LongLine = false;
    bool ManyLines = false;
    bool Fits() const { return !LongLine && !ManyLines; }
};

// The lines of Text (UTF-8) as the view's reader makes them: a line ends at
// LF, CR, CR LF (one end), U+2029, U+FDD0 or U+FDD1; a last line without an
// end counts when it is not empty.
TPlainTextFit FitPlainText(std::string_view text, const TPlainTextLimits& limits = {});

} // namespace torvane
