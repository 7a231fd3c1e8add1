// The origin of an address as the network client parses it.
#include <gtest/gtest.h>

#include "platform/net/UrlOrigin.h"

namespace torvane {
namespace {

TEST(UrlOrigin, IsTheSchemeHostAndPortTheRequestGoesTo) {
    // Each expected origin is lower case, always names its port (80 or 443 when the address gives
    // none) and drops user, path, query and fragment. Text before an @ is user information, so in
    // the two other.test rows the first host named is not the one contacted.
    const struct {
        const char* Url;
        const char* Origin;
    } cases[] = {
        {"http://Forum.Example.test/forum/a.gif", "http://forum.example.test:80"},
        {"HTTPS://forum.example.test/", "https://forum.example.test:443"},
        {"http://forum.example.test:8080/x?y#z", "http://forum.example.test:8080"},
        {"http://user:pw@forum.example.test/", "http://forum.example.test:80"},
        {"http://forum.example.test\\@other.test/a.gif", "http://other.test:80"},
        {"http://forum.example.test:80@other.test:81/", "http://other.test:81"},
        {"http://[::1]:81/", "http://[::1]:81"},
        {"no address", ""},
        {"", ""},
    };
    // An address that cannot be parsed, like an empty one, yields an empty origin.
    for (const auto& c : cases)
        EXPECT_EQ(UrlOrigin(c.Url), c.Origin) << c.Url;
}

} // namespace
} // namespace torvane
