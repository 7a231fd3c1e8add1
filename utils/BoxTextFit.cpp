#include "utils/BoxTextFit.h"

#include <algorithm>
#include <cmath>

#include "utils/PlainTextFit.h"

namespace torvane {

namespace {

// The narrowest characters of the fonts a page prints in (an apostrophe,
// "i", "l") are about a fifth of the font's size wide; fewer fit nowhere.
constexpr double kNarrowestCharEms = 0.18;

// What one piece of text the box shows may cost: the characters it may
// hold, and the layout work of twice as many plain ones (so that only
// costly scripts, marks and runs are cut by it).
TPlainTextLimits LimitsOf(int chars, int lines, bool wraps) {
    TPlainTextLimits limits;
    limits.MaxLineChars = chars;
    limits.MaxLines = lines;
    limits.MaxLineWork = 2 * static_cast<std::uint64_t>(chars);
    limits.MaxExtraWork = 2 * static_cast<std::uint64_t>(chars);
    limits.WrapsLines = wraps;
    return limits;
}

// Text without the line end it may end with.
void DropEndingLineEnd(std::string& text) {
    for (const std::string_view end : {"\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91"})
        if (text.size() >= end.size() && std::string_view(text).substr(text.size() - end.size()) == end) {
            text.resize(text.size() - end.size());
            return;
        }
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
}

// Where the line holding Text[At] ends, looking only at the bytes a line end
// begins with (LF, CR, and the first bytes of U+2029, U+FDD0 and U+FDD1).
TPlainTextLineEnd LineEndFrom(std::string_view text, std::size_t at) {
    constexpr std::string_view kFirstBytes = "\n\r\xE2\xEF";
    for (at = text.find_first_of(kFirstBytes, at); at != std::string_view::npos;
         at = text.find_first_of(kFirstBytes, at + 1)) {
        const TPlainTextLineEnd end = FindPlainTextLineEnd(text.substr(0, std::min(text.size(), at + 3)), at);
        if (end.At == at)
            return end;
    }
    return {text.size(), text.size()};
}

bool EndsWithCutMark(const std::string& text) {
    return text.size() >= kBoxCutMark.size() &&
           std::string_view(text).substr(text.size() - kBoxCutMark.size()) == kBoxCutMark;
}

TBoxText FitWrapping(std::string_view text, const TTextBox& box) {
    // One line of the text may fill every line of the box.
    const TPlainTextFit fit = FitPlainText(text, LimitsOf(box.Lines * box.CharsPerLine, box.Lines, true));
    if (fit.Fits())
        return {std::string(text), false};
    TBoxText kept{std::string(text.substr(0, fit.Bytes)), true};
    DropEndingLineEnd(kept.Text);
    kept.Text += kBoxCutMark;
    return kept;
}

TBoxText FitLines(std::string_view text, const TTextBox& box) {
    TBoxText kept;
    const TPlainTextLimits line = LimitsOf(box.CharsPerLine, 1, false);
    std::size_t at = 0;
    for (int lines = 0; at < text.size(); ++lines) {
        if (lines == box.Lines) {
            kept.Cut = true;
            DropEndingLineEnd(kept.Text);
            if (!EndsWithCutMark(kept.Text))
                kept.Text += kBoxCutMark;
            break;
        }
        const std::string_view rest = text.substr(at);
        const TPlainTextFit fit = FitPlainText(rest, line);
        if (fit.Fits()) {
            kept.Text += rest;
            break;
        }
        // The line and its end, or the line's beginning and the cut.
        kept.Text += rest.substr(0, fit.Bytes);
        at += fit.Bytes;
        if (fit.ManyLines)
            continue;
        kept.Cut = true;
        kept.Text += kBoxCutMark;
        // The box's last line cut: nothing after it is read.
        if (lines + 1 == box.Lines)
            break;
        const TPlainTextLineEnd end = LineEndFrom(text, at);
        kept.Text += text.substr(end.At, end.Next - end.At);
        at = end.Next;
    }
    return kept;
}

} // namespace

TTextBox TextBoxOf(double width, double height, double lineSpacing, double fontPixels, bool wraps) {
    TTextBox box;
    box.Wraps = wraps;
    if (lineSpacing > 0 && height > 0)
        box.Lines = std::max(1, static_cast<int>(std::ceil(height / lineSpacing)));
    if (fontPixels > 0 && width > 0)
        box.CharsPerLine = std::max(1, static_cast<int>(std::ceil(width / (fontPixels * kNarrowestCharEms))));
    return box;
}

TBoxText FitTextToBox(std::string_view text, const TTextBox& box) {
    const TTextBox bounded{std::max(1, box.Lines), std::max(1, box.CharsPerLine), box.Wraps};
    return bounded.Wraps ? FitWrapping(text, bounded) : FitLines(text, bounded);
}

} // namespace torvane
