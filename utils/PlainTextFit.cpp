#include "utils/PlainTextFit.h"

#include "utils/CombiningMarks.h"

namespace torvane {

namespace {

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

} // namespace

TPlainTextFit FitPlainText(std::string_view text, const TPlainTextLimits& limits) {
    TPlainTextFit fit;
    const auto maxChars = static_cast<std::size_t>(limits.MaxLineChars > 0 ? limits.MaxLineChars : 0);
    const auto maxLines = static_cast<std::size_t>(limits.MaxLines > 0 ? limits.MaxLines : 0);
    // Lines ended so far, and where the current one begins.
    std::size_t lines = 0;
    std::size_t lineStart = 0;
    std::size_t lineChars = 0;
    for (std::size_t at = 0; at < text.size();) {
        // Anything here begins or ends one more line.
        if (lines >= maxLines) {
            fit.ManyLines = true;
            fit.Bytes = lineStart;
            return fit;
        }
        if (const std::size_t end = LineEndLength(text, at); end != 0) {
            ++lines;
            at += end;
            lineStart = at;
            lineChars = 0;
            continue;
        }
        // A character past the plane of 16-bit codes is two units.
        const std::size_t length = Utf8CharacterLength(text, at);
        const std::size_t units = length == 4 ? 2 : 1;
        if (lineChars + units > maxChars) {
            fit.LongLine = true;
            fit.Bytes = at;
            return fit;
        }
        lineChars += units;
        at += length;
    }
    fit.Bytes = text.size();
    return fit;
}

} // namespace torvane
