/*
 * Rewrites text for a log line in one pass from left to right. EscapeForLog handles ASCII bytes
 * itself, asks Utf8SequenceLength about the others, copies valid sequences whole unless they are
 * C1 controls, and sends the rest byte by byte through AppendEscaped.
 */
#include "utils/LogText.h"

namespace torvane {

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// The length of the valid UTF-8 sequence starting at text[at] (2 to 4), or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    // Unsigned, since a plain char may be negative from 0x80 up and would then fail the range
    // tests.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char min2 = 0x80, max2 = 0xBF; // allowed range of the second byte
    // C0 and C1 could only start overlong forms and 80 to BF only continue a character, so they
    // end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            min2 = 0xA0; // no overlong forms
        if (lead == 0xED)
            max2 = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            min2 = 0x90;
        if (lead == 0xF4)
            max2 = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off by the end of the text is refused without
    // reading past it.
    if (at + length > text.size() || byte(at + 1) < min2 || byte(at + 1) > max2)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

} // namespace

std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F || c == '\\')
                AppendEscaped(out, c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, i);
        // U+0080..U+009F (C2 80..C2 9F) are the C1 controls.
        const bool c1Control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (length == 0 || c1Control) {
            // A broken sequence gives up only its first byte and reading resumes at the next, so
            // E2 41 becomes \xE2A. A C1 control is escaped whole: C2 85 becomes \xC2\x85.
            const std::size_t n = length == 0 ? 1 : length;
            for (std::size_t k = 0; k < n; ++k)
                AppendEscaped(out, static_cast<unsigned char>(text[i + k]));
            i += n;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace torvane
