#pragma once
// Rich text written to make Qt's fonts, shaping and style engine slow, for
// the post view's and the preview page's tests and the layout benchmark:
// thousands of distinct font faces and families, one letter under 32,000
// marks, style sheets at and past every cap (many rules, deep descendant
// selectors walked against deeply nested elements), and lines that never
// wrap (paragraphs within the preview page's longest). Each page ends with
// "end" so a test can see its text kept.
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
