/*
 * Checks how configuration text becomes key lookups, how the current configuration is found, and
 * how an address is split into host and port. FromText takes the text itself, so the parsing tests
 * need no file, while the locating test writes real ones through TestHome and reads them back
 * through Current().
 */
#include <gtest/gtest.h>

#include "platform/TorvaneConfig.h"
#include "tests/support/TestHome.h"

using namespace torvane;

TEST(TorvaneConfig, ParsesKeysWithoutCaseAndIgnoresComments) {
    // Spaces around key and value are trimmed, both # and ; start a comment line, and a line
    // without an equals sign is skipped without an error.
    const auto config = TorvaneConfig::FromText("# comment\n ContentHost = example:81 \n;x=1\nbad line\n");
    EXPECT_EQ(config.Get("contenthost"), "example:81");
    EXPECT_FALSE(config.Has("x"));
}

TEST(TorvaneConfig, MissingKeyNamesFileAndKey) {
    // The second argument supplies the file name for error messages. A key that is present with
    // nothing after the equals sign counts as having no value.
    const auto config = TorvaneConfig::FromText("A = 1\nEmpty =\n", "/etc/t.conf");
    try {
        config.Get("Empty");
        FAIL();
    } catch (const EConfigError& e) {
        EXPECT_EQ(e.Message(), "The configuration file \"/etc/t.conf\" has no value for \"Empty\".");
    }
    EXPECT_EQ(config.GetOr("Missing", "fallback"), "fallback");
}

TEST(TorvaneConfig, LocatesFromEnvironmentAndFollowsChanges) {
    test::TestHome home;
    home.WriteConfig("ContentHost = one:1\n");
    EXPECT_EQ(TorvaneConfig::Current().Get(TorvaneConfig::kContentHost), "one:1");
    // The first home is still alive here, so Current() has to notice the change of place and not
    // return what it read before.
    test::TestHome other;
    other.WriteConfig("ContentHost = two:2\n");
    EXPECT_EQ(TorvaneConfig::Current().Get(TorvaneConfig::kContentHost), "two:2");
}

TEST(TorvaneConfig, SplitHostPort) {
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    // Port 0 stands for no usable port, and the host then keeps the whole text: 99999 is above the
    // largest port, 65535, so "host:99999" stays in one piece.
    for (const Case& c : {Case{"127.0.0.1:8471", "127.0.0.1", 8471}, Case{"example.com", "example.com", 0},
                          Case{"host:abc", "host:abc", 0}, Case{"host:99999", "host:99999", 0}}) {
        const auto hp = SplitHostPort(c.text);
        EXPECT_EQ(hp.Host, c.host) << c.text;
        EXPECT_EQ(hp.Port, c.port) << c.text;
    }
}
