/*
 * Splits texts with TTokenizer until it reports no more tokens and compares the pieces with a
 * table, then checks that skipping moves on just as reading does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/Tokenizer.h"

using namespace torvane;

namespace {
std::vector<std::string> Tokens(const std::string& text, const std::string& delimiters) {
    TTokenizer tokenizer(text, delimiters);
    std::vector<std::string> tokens;
    while (tokenizer.HasMoreTokens())
        tokens.push_back(tokenizer.NextToken());
    EXPECT_EQ(tokenizer.NextToken(), ""); // used up: empty, and stays so
    EXPECT_FALSE(tokenizer.HasMoreTokens());
    return tokens;
}
} // namespace

TEST(Tokenizer, SplitsAtDelimiters) {
    using V = std::vector<std::string>;
    // A delimiter at the very start gives one empty token, however long the run: two leading
    // blanks give a single "". Runs in the middle or at the end give none. The delimiters are a
    // set of single characters compared with case, and an empty set leaves the text whole.
    const struct {
        const char* text;
        const char* delimiters;
        V tokens;
    } cases[] = {
        {"", ",", {}},
        {"a,,b", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"  two words ", " ", {"", "two", "words"}},
        {"a,b,", ",", {"a", "b"}},
        {"a,b,,,", ",", {"a", "b"}},
        {"a,b", "", {"a,b"}},
        {"x; y", "; ", {"x", "y"}},
        {"1,2;3", ",;", {"1", "2", "3"}},
        {"bab", "A", {"bab"}},
        {"bAb", "A", {"b", "b"}},
        {"a\"quoted\"b", "\"", {"a", "quoted", "b"}},
        {",", ",", {""}},
        {"one", ",", {"one"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.text, c.delimiters), c.tokens)
            << "text '" << c.text << "' delimiters '" << c.delimiters << "'";
}

TEST(Tokenizer, SkipTokenAdvancesLikeNextToken) {
    TTokenizer tokenizer("Make:Model:Year", ":");
    tokenizer.SkipToken();
    EXPECT_EQ(tokenizer.NextToken(), "Model");
    // Skipping the last token uses up the text just as reading it would.
    tokenizer.SkipToken();
    EXPECT_FALSE(tokenizer.HasMoreTokens());
    tokenizer.SkipToken(); // past the end: no effect
    EXPECT_FALSE(tokenizer.HasMoreTokens());
}
