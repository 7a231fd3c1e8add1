// Percent-encoding of path segments and file paths.
#include <gtest/gtest.h>

#include "utils/PercentEncoding.h"

namespace torvane {
namespace {

// Keep names characters that pass through besides the unreserved ones: with "/" a whole path keeps
// its separators, with "" a slash inside one segment becomes %2F. The NUL case gives its length 3,
// or the text would end at "a".
TEST(PercentEncoding, OnlyUnreservedAndKeptCharactersStayAsTheyAre) {
    const struct {
        std::string In;
        std::string Keep;
        std::string Out;
    } cases[] = {
        {"Az09-_.~", "", "Az09-_.~"},
        {"Owner's Manual (2004).pdf", "", "Owner%27s%20Manual%20%282004%29.pdf"},
        {"a/b?c#d%e&f=g+h", "", "a%2Fb%3Fc%23d%25e%26f%3Dg%2Bh"},
        {"/home/user/My File.txt", "/", "/home/user/My%20File.txt"},
        {"caf\xC3\xA9", "", "caf%C3%A9"}, // UTF-8 byte by byte
        {std::string("a\0b", 3), "", "a%00b"},
        {"", "/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentEncode(c.In, c.Keep), c.Out) << c.In;
}

} // namespace
} // namespace torvane
