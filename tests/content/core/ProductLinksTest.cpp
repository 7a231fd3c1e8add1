// What the summary hands to the desktop: web addresses with the http or
// https scheme only, and plain e-mail addresses.
#include <gtest/gtest.h>

#include "content/core/uProductLinks.h"

namespace torvane {
namespace {

// Checks the filters that decide which texts count as a web address or a mail address. A web
// address needs http or https in any case, a host right after the two slashes, and no blank or
// line break anywhere. A refused mail address yields an empty link text.
TEST(ProductLinks, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"http://www.kestrel-audio.example", true},
        {"HTTPS://www.kestrel-audio.example/manual?id=4", true},
        {"", false},
        {"www.kestrel-audio.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://host/file", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"http://host/a b", false},
        {" http://host", false},
        {"http://host\n", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsWebAddress(text), expected) << text;
}

TEST(ProductLinks, OnlyPlainAddressesBecomeMailto) {
    // Exactly one @ is allowed, with text on both sides. A question mark is refused because in a
    // mailto link it starts header fields such as the subject, and a line break could likewise add
    // a header.
    const std::pair<const char*, bool> cases[] = {
        {"support@kestrel-audio.example", true},
        {"", false},
        {"support", false},
        {"a@b@c", false},
        {"@host", false},
        {"user@", false},
        {"user@host?subject=hi", false},
        {"user@host?attach=/etc/passwd", false},
        {"user name@host", false},
        {"user@host\r\nBcc: x@y", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(IsPlainMailAddress(text), expected) << text;
        // Both functions must agree on every text: the link is built exactly when the address is
        // accepted.
        EXPECT_EQ(MailToAddress(text), expected ? "mailto:" + std::string(text) : "") << text;
    }
}

} // namespace
} // namespace torvane
