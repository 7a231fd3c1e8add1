// The one-pass display rules against the rules done literally, step by step,
// on generated posts: well-formed ones and ones with stray and unbalanced
// markers, short and long, with and without a search text. Every step and
// the whole body must come out byte for byte the same, or fail the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>

#include "community/core/uPostEditing.h"
#include "community/core/uThreadFormatting.h"
#include "tests/community/core/ForumFormattingFixture.h"
#include "tests/community/core/PostGenerator.h"
#include "tests/community/core/PostRuleCases.h"
#include "tests/community/core/ThreadFormattingReference.h"

namespace torvane::test {
namespace {

using FormattingAgainstTheLiteralRules = ForumFormattingFixture;

// The text a step gives, or "fails" when it raises a conversion error.
std::string Outcome(const std::function<std::string()>& step) {
    try {
        return step();
    } catch (const EConvertError&) {
        return "fails";
    }
}

TEST_F(FormattingAgainstTheLiteralRules, EveryStepGivesTheSameTextOnGeneratedPosts) {
    UseZone("America/New_York");
    const std::string site = Site();
    const TPostDateFormat format = EnglishPostDateFormat();
    int posts = 0, failures = 0, deeper = 0;
    for (const bool wild : {false, true}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            // Quotes nested as deep as the view shows them.
            TPostGenerator generator(seed * 7919 + (wild ? 1 : 0), wild, static_cast<int>(kMaxQuoteDepth));
            for (const std::size_t size : {std::size_t{60}, std::size_t{700}, std::size_t{6000}, std::size_t{24000}}) {
                const std::string body = generator.Body(size);
                SCOPED_TRACE(testing::Message() << "seed " << seed << (wild ? " wild" : "") << " size " << size);
                ++posts;
                EXPECT_EQ(ResolveSmileyImages(body), literal::ResolveSmileyImages(body, site));
                EXPECT_EQ(ResolveRelativeImages(body), literal::ResolveRelativeImages(body, site));
                for (const std::string search : {"", "remote", "b>", "e", "[QUOTE="}) {
                    if (search == "e" && size > 6000)
                        continue; // a hit every few bytes: the literal rule is too slow on long posts
                    EXPECT_EQ(HighlightSearchText(body, search), literal::HighlightSearchText(body, search)) << search;
                }
                // Quote tables nest as the literal rules nest them up to the
                // view's limit; deeper ones (from stray markers) are flattened.
                const std::string literalQuotes = literal::ConvertQuotes(body);
                const bool withinLimit = TableDepth(literalQuotes) <= 3 * kMaxQuoteDepth;
                deeper += !withinLimit && !wild;
                if (withinLimit)
                    EXPECT_EQ(ConvertQuotes(body), literalQuotes);
                else
                    EXPECT_EQ(TableDepth(ConvertQuotes(body)), 3 * kMaxQuoteDepth);
                const std::string stamps = Outcome([&] { return ConvertEditStamps(body); });
                EXPECT_EQ(stamps, Outcome([&] { return literal::ConvertEditStamps(body, format); }));
                failures += stamps == "fails";
                for (const char* search : {"", "Remote"}) {
                    if (!withinLimit)
                        continue;
                    EXPECT_EQ(Outcome([&] {
                                  return ConvertEditStamps(ConvertQuotes(
                                      HighlightSearchText(ResolveRelativeImages(ResolveSmileyImages(body)), search)));
                              }),
                              Outcome([&] { return literal::FormatBody(body, search, site, format); }))
                        << search;
                }
            }
        }
    }
    EXPECT_EQ(posts, 96);
    EXPECT_EQ(deeper, 0) << "well-formed posts nest within the limit";
    EXPECT_LT(failures, posts) << "most generated posts convert";
}

// Stripping stamps and signatures in one pass, including the pairs that form
// where a removal joins the text, against removing them one at a time.
TEST(StrippingAgainstTheLiteralRule, GivesTheSameTextOnGeneratedAndJoinedTexts) {
    std::mt19937 random(77);
    const char* const kParts[] = {"<edi", "ted>", "<edited>", "</edited>", "</edi", "x",
                                  "<",    "d>",   "<appsig>", "</appsig>", "<app",  "sig>"};
    std::vector<std::string> texts;
    for (int n = 0; n < 400; ++n) {
        std::string text;
        const int parts = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < parts; ++i)
            text += kParts[random() % std::size(kParts)];
        texts.push_back(text);
    }
    for (unsigned seed = 1; seed <= 8; ++seed)
        texts.push_back(TPostGenerator(seed, true).Body(3000));
    for (const std::string& text : texts) {
        const std::string stamps = literal::RemovePairs(text, "<edited>", "</edited>");
        EXPECT_EQ(StripEditStamps(text), stamps) << text;
        EXPECT_EQ(StripPostMarkup(text), literal::RemovePairs(stamps, "<appsig>", "</appsig>")) << text;
    }
}

} // namespace
} // namespace torvane::test
