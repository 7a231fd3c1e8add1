#pragma once
// Markup of every kind the rich-text bound knows, made up at random for the
// bound's tests: tables with spans, row groups and empty rows, lists, blocks,
// inline elements, pictures, style sheets, style attributes, font faces,
// classes, marks and scripts, in
// runs long enough to make wide grids, long lists and deep nestings, with
// numbered words in between whose survival a test can check.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace torvane::test {

struct TGeneratedRichText {
    std::string Html;
    // The words, in the order of the text ("w<seed>x<n>", each followed by a blank).
    std::vector<std::string> Words;
};

inline TGeneratedRichText GenerateRichText(std::uint32_t seed, std::size_t size) {
    static const char* const kPieces[] = {"<table>",
                                          "</table>",
                                          "<tr>",
                                          "</tr>",
                                          "<td>",
                                          "</td>",
                                          "<th>",
                                          "<thead>",
                                          "<tbody>",
                                          "<tr></tr>",
                                          "<td colspan=",
                                          "<td rowspan=",
                                          "<ul>",
                                          "<ol>",
                                          "</ul>",
                                          "<li>",
                                          "<dl><dt>",
                                          "<dd>",
                                          "<p>",
                                          "</p>",
                                          "<div>",
                                          "</div>",
                                          "<blockquote>",
                                          "<pre>",
                                          "</pre>",
                                          "<b>",
                                          "</b>",
                                          "<font color=red>",
                                          "<a href=x>",
                                          "<img src=a.png>",
                                          "<br>",
                                          "<hr>",
                                          "<style>td p b { x: y }</style>",
                                          "<span style=\"margin:9px\">",
                                          "<script>w0</script>",
                                          "<!-- c -->",
                                          "&nbsp;",
                                          " ",
                                          "<caption>",
                                          "<h1>",
                                          "<center>",
                                          "<font face=",
                                          "\xCC\x81",
                                          "<span style=\"white-space: nowrap; font-family: Face\">",
                                          "<style>.c p b, #x { color: red; font-family: Sheet }</style>",
                                          "<p class=c id=x>"};
    constexpr std::size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);
    std::mt19937 random(seed);
    TGeneratedRichText generated;
    std::string& html = generated.Html;
    while (html.size() < size) {
        const std::size_t pick = random() % (kPieceCount + 4);
        if (pick >= kPieceCount) {
            generated.Words.push_back("w" + std::to_string(seed) + "x" + std::to_string(generated.Words.size()));
            html += generated.Words.back() + " ";
            continue;
        }
        const std::string piece = kPieces[pick];
        html += piece;
        if (piece.back() == '=')
            html += std::to_string(1 + random() % 300) + ">";
        // Runs of one piece make the grids, lists and nestings long.
        if (random() % 8 == 0) {
            const std::string run = piece.back() == '=' ? "<td>" : piece;
            for (std::uint32_t times = random() % 400; times > 0; --times)
                html += run;
        }
    }
    return generated;
}

} // namespace torvane::test
