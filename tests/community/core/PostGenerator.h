#pragma once
// Forum post bodies for tests and benchmarks: words and line breaks mixed
// with smiley and site-relative image tags in several letter cases, search
// hits, quote blocks (nested up to four deep unless told otherwise), edit stamps with and without
// an editor id, character references and the program signature. With Wild
// set they also hold what posts get wrong: stray and unbalanced quote
// markers, quotes without a name end, stray "]" and id markers, stamps
// without their end marker.
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>

namespace torvane::test {

class TPostGenerator {
public:
    // Quote blocks nest up to MaxQuoteLevels deep.
    explicit TPostGenerator(unsigned seed, bool wild = false, int maxQuoteLevels = 4)
        : random_(seed), wild_(wild), maxQuoteLevels_(maxQuoteLevels) {}

    // A body of at least Size bytes.
    std::string Body(std::size_t size) {
        std::string body;
        while (body.size() < size)
            body += Piece(0);
        return body;
    }

private:
    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(random_); }
    template <std::size_t N> const char* Pick(const char* const (&items)[N]) {
        return items[Roll(static_cast<int>(N))];
    }

    std::string Words(int count) {
        static const char* const kWords[] = {"remote", "Remote",  "REMOTE", "start", "bypass",  "module", "tach",
                                             "wire",   "b>",      "B>",     "relay", "harness", "the",    "a",
                                             "keeps",  "failing", "to",     "learn", "12V",     "ground"};
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += Pick(kWords);
            text += Roll(8) == 0 ? "<br>" : " ";
        }
        return text;
    }

    std::string Stamp() {
        static const char* const kEditors[] = {"bob", "dmarsh", "kwells", "Ann Lee"};
        char date[32];
        std::snprintf(date, sizeof date, "%d.%04d", 40000 + Roll(6000), Roll(10000));
        std::string stamp = "<edited>";
        if (Roll(3) != 0)
            stamp += std::string("<editID>") + Pick(kEditors) + "</editID>";
        stamp += std::string("<editDate>") + date + "</editDate>";
        if (!(wild_ && Roll(15) == 0))
            stamp += "</edited>";
        return stamp;
    }

    std::string Quote(int depth) {
        static const char* const kNames[] = {"Ann", "dmarsh", "kwells", "J. Bell"};
        std::string quote = std::string("[QUOTE=") + Pick(kNames);
        if (!(wild_ && Roll(10) == 0))
            quote += "]";
        quote += Words(1 + Roll(6));
        if (depth + 1 < maxQuoteLevels_ && Roll(2) == 0)
            quote += Quote(depth + 1);
        quote += Words(Roll(4));
        if (!(wild_ && Roll(12) == 0))
            quote += "[/QUOTE]";
        return quote;
    }

    std::string Piece(int depth) {
        static const char* const kImages[] = {"<IMG src=\"smileys/smile.gif\">",
                                              "<img SRC=\"smileys/wink.gif\" border=\"0\">",
                                              "<Img Src=\"Smileys/grin.gif\">",
                                              "<IMG src=\"/uploads/p123.jpg\">",
                                              "<img src=\"/a.png\">",
                                              "<IMG src=\"http://example.test/x.jpg\">"};
        static const char* const kEntities[] = {"&amp;", "&quot;", "&lt;", "&gt;", "&#39;", "&nbsp;"};
        static const char* const kStrays[] = {
            "]", "[/QUOTE]", "[QUOTE=", "<editID>zed</editID>", "</edited>", "<editDate>41000.5</editDate>"};
        switch (Roll(wild_ ? 9 : 8)) {
        case 0:
        case 1:
            return Words(3 + Roll(10));
        case 2:
            return Pick(kImages);
        case 3:
            return Quote(depth);
        case 4:
            return Stamp();
        case 5:
            return Pick(kEntities);
        case 6:
            return "<appsig><br><br><i>Posted from Quillmark, Inc. Torvane</i></appsig>";
        case 7:
            return "<br>";
        default:
            return Pick(kStrays);
        }
    }

    std::mt19937 random_;
    bool wild_;
    int maxQuoteLevels_;
};

} // namespace torvane::test
