#pragma once
// Rich text written to make Qt's fonts, shaping and style engine slow, for
// the post view's and the preview page's tests and the layout benchmark:
// thousands of distinct font faces and families, one letter under 32,000
// marks, style sheets at and past every cap (many rules, deep descendant
// selectors walked against deeply nested elements), and lines that never
// wrap (paragraphs within the preview page's longest). Each page ends with
// "end" so a test can see its text kept.
//
// Long texts, as a content server may send a post up to a remote call's
// frame (128 MiB) and a text file fills the preview page's 1 MiB: one
// paragraph of words, many short lines, each of which the reader makes a
// block of (preformatted, kept by a style or a style sheet, parted by
// paragraph separators), and text that changes script or direction at
// every other character. Each begins with "begin" so a test can see the
// beginning kept when the rest is cut.
#include <string>
#include <vector>

namespace torvane::test {

struct THostileRichText {
    const char* Name;
    std::string Html;
};

inline std::string RepeatText(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times > 0 ? times : 0));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Distinct faces, one word each, up to Bytes.
inline std::string DistinctFaces(std::size_t bytes) {
    std::string html;
    for (int face = 0; html.size() < bytes; ++face)
        html += "<font face=\"Face" + std::to_string(face) + "\">w</font> ";
    return html;
}

// Rules whose last compound matches every span, so Qt walks each span's
// ancestors for the compounds before it.
inline std::string WalkedSelectors(int rules, int compounds) {
    std::string sheet = "<style>";
    for (int rule = 0; rule < rules; ++rule)
        sheet += RepeatText("p ", compounds - 1) + "span.s" + std::to_string(rule % 4) + ", " +
                 RepeatText("p ", compounds - 1) + "span { color: #" + std::to_string(100000 + rule) + " }\n";
    return sheet + "</style>";
}

// One paragraph of words, "begin" first, to Bytes.
inline std::string OneParagraph(std::size_t bytes) {
    std::string text = "begin ";
    text.reserve(bytes + 32);
    while (text.size() < bytes)
        text += "Disconnect the battery before removing the radio. ";
    return text;
}

// Short lines, "begin" first, each ended by LineEnd, to Bytes.
inline std::string ShortLines(std::size_t bytes, const std::string& lineEnd = "\n") {
    std::string text = "begin" + lineEnd;
    text.reserve(bytes + 32);
    while (text.size() < bytes)
        text += "a" + lineEnd;
    return text;
}

// The posts and pages of long texts (the largest, a remote call's frame,
// is OneParagraph(128 MiB)): each far past the budget, or within it as the
// reader's characters but not as its blocks.
inline std::vector<THostileRichText> HostileLongTexts() {
    const std::size_t kib = 1024;
    return {
        {"one paragraph of 1 MB", "<p>" + OneParagraph(1000000) + "</p>"},
        {"one paragraph of 4 MB", OneParagraph(4000000)},
        {"one preformatted line of 1 MiB", "<pre>" + OneParagraph(1024 * kib) + "</pre>"},
        {"preformatted short lines (1 MiB)", "<pre>" + ShortLines(1024 * kib) + "</pre>"},
        {"preformatted short lines (128 KB)", "<pre>" + ShortLines(128 * kib) + "</pre>"},
        {"short lines kept by a style (256 KB)",
         "<p style=\"white-space: pre-wrap\">" + ShortLines(256 * kib) + "</p>"},
        {"short lines kept by a later style sheet (256 KB)",
         "<p>" + ShortLines(256 * kib) + "</p><style>p { white-space: pre-line }</style>"},
        {"preformatted short lines as references (256 KB)", "<pre>" + ShortLines(256 * kib, "&#10;") + "</pre>"},
        {"paragraph separators (256 KB)", ShortLines(256 * kib, "\xE2\x80\xA9")},
        {"paragraph separators as references (256 KB)", ShortLines(256 * kib, "&#8233;")},
        {"letters of two alphabets in turn (256 KB)", "<p>begin " + RepeatText("a\xD0\xB6", 256 * kib / 3) + "</p>"},
        {"digits among right-to-left letters (256 KB)", "<p>begin " + RepeatText("1\xD8\xB9", 256 * kib / 3) + "</p>"},
    };
}

// Text files the preview page reads whole (1 MiB): many short lines, ended
// as the plain text reader ends a block, and long lines of text slow to lay
// out (both directions of writing mixed).
inline std::vector<THostileRichText> HostileTextFiles() {
    const std::size_t mib = std::size_t(1) << 20;
    std::string mixed = "begin ";
    while (mixed.size() + 16100 < mib) {
        std::string line;
        while (line.size() < 16000)
            line += "ab \xD8\xB9\xD8\xB1 cd ";
        mixed += line + "\n";
    }
    return {
        {"500,000 short lines (1 MiB)", ShortLines(mib - 8)},
        {"short lines ended by CR (1 MiB)", ShortLines(mib - 8, "\r")},
        {"short lines ended by paragraph separators (1 MiB)", ShortLines(mib - 8, "\xE2\x80\xA9")},
        {"lines of 16 KB of mixed writing (1 MiB)", mixed},
        {"30,000 lines of mixed writing (1 MiB)",
         [] {
             std::string lines = "begin\n";
             for (int line = 1; line < 30000; ++line)
                 lines += "ab \xD8\xB9\xD8\xB1 cd \xD8\xB9\xD8\xB1 ef gh ij kl mn\n";
             return lines;
         }()},
    };
}

inline std::vector<THostileRichText> HostileLookPages() {
    const std::string acute = "\xCC\x81";
    std::string families;
    for (int family = 0; family < 4000; ++family)
        families += "<span style=\"font-family: 'Family " + std::to_string(family) + "', serif\">w</span> ";
    std::string bigSheet = "<style>";
    for (int rule = 0; bigSheet.size() < 200 * 1024; ++rule)
        bigSheet += ".c" + std::to_string(rule) + " p, #i" + std::to_string(rule) + " { color: red; margin: 1px }\n";
    bigSheet += "</style>";
    return {
        {"2,200 distinct faces (64 KB)", DistinctFaces(64 * 1024) + "end"},
        {"8,000 distinct faces (231 KB)", DistinctFaces(231 * 1024) + "end"},
        {"4,000 distinct style families", families + "end"},
        {"one letter with 32,000 marks", "<p>a" + RepeatText(acute, 32000) + " end</p>"},
        {"marks on every letter", "<p>" + RepeatText("a" + RepeatText(acute, 40), 1500) + " end</p>"},
        {"a 200 KB style sheet", bigSheet + RepeatText("<p class=c1 id=i1>x</p>", 2000) + "end"},
        {"deep selectors over deep elements",
         WalkedSelectors(256, 12) + RepeatText("<div>", 44) + RepeatText("<span class=s1>x</span> ", 5000) + "end"},
        {"selectors at the caps over deep elements",
         WalkedSelectors(128, 4) + RepeatText("<div>", 44) + RepeatText("<span class=s1>x</span> ", 5000) + "end"},
        {"lines that never wrap", "<p style=\"white-space: nowrap\">" + RepeatText("abcd ", 3000) + "</p><nobr>" +
                                      RepeatText("efgh ", 3000) + "</nobr><div style='white-space:pre'>" +
                                      RepeatText("ijkl ", 3000) + "</div>end"},
    };
}

} // namespace torvane::test
