// Outside text on its way into a log line.
#include <gtest/gtest.h>

#include "utils/LogText.h"

namespace torvane {
namespace {

TEST(LogText, ControlCharactersBackslashAndBrokenUtf8AreEscaped) {
    const struct {
        std::string In;
        std::string Out;
    } cases[] = {
        {"plain text 123", "plain text 123"},
        {"AES\nrequest 9 OK", "AES\\x0Arequest 9 OK"}, // a forged log line stays on this one
        {std::string("a\0b\r\t\x1B[2J\x7F", 10), "a\\x00b\\x0D\\x09\\x1B[2J\\x7F"},
        {"C:\\x0A", "C:\\x5Cx0A"}, // a literal escape cannot pass for one
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x97", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x97"}, // UTF-8 kept
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},                                       // a C1 control (CSI)
        {"\xFF\xC3", "\\xFF\\xC3"},                              // not UTF-8, cut sequence
        {"\xC0\xAF \xED\xA0\x80", "\\xC0\\xAF \\xED\\xA0\\x80"}, // overlong form, surrogate
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeForLog(c.In), c.Out) << c.In;
}

} // namespace
} // namespace torvane
