/*
 * Checks the two forms that EncryptString produces: without a key it seals the text with the
 * user's own key behind a "sealed1:" mark, and with a key it gives plain Base64 that is the same
 * each time. DecryptString takes both forms back and returns its input when it cannot open it. The
 * last test switches homes and configurations to show which form depends on the configured key.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/TorvaneConfig.h"
#include "tests/support/TestHome.h"
#include "utils/kbxStringCipher.h"

using namespace torvane;

namespace {
// The length test is needed besides the pattern, which would accept "abc" although Base64 comes in
// groups of four. Empty text fails, since the pattern wants at least one character.
bool IsBase64(const std::string& text) {
    static const std::regex base64("^[A-Za-z0-9+/]+={0,2}$");
    return text.size() % 4 == 0 && std::regex_match(text, base64);
}
} // namespace

TEST(kbxStringCipher, RoundTripsTextsOfEveryLength) {
    // Lengths 15, 16 and 17 lie around a sixteen-byte boundary, and the explicit length of the
    // binary text keeps its zero byte from ending it.
    const std::string texts[] = {
        "a",
        "pw",
        "fifteen chars!!",
        "sixteen chars!!!",
        "seventeen chars!!",
        std::string("bin\0ary\xFF\x01", 10),
        "p\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC",
        std::string(1000, 'x'),
    };
    // The empty key selects sealing; the other two, shorter and longer than usual, select the
    // keyed form.
    for (const std::string& key : {std::string(), std::string("k"), std::string(100, 'K')}) {
        for (const auto& text : texts) {
            const std::string cipher = EncryptString(text, key);
            EXPECT_EQ(IsSealedString(cipher), key.empty());
            // The first eight characters are the "sealed1:" mark, whose colon is not Base64.
            EXPECT_TRUE(IsBase64(key.empty() ? cipher.substr(8) : cipher)) << cipher;
            EXPECT_NE(cipher, text);
            EXPECT_EQ(DecryptString(cipher, key), text) << "length " << text.size();
            if (key.empty())
                EXPECT_NE(EncryptString(text, key), cipher); // a fresh nonce each time
            else
                EXPECT_EQ(EncryptString(text, key), cipher); // deterministic
        }
    }
    EXPECT_EQ(EncryptString(""), "");
    EXPECT_EQ(DecryptString(""), "");
    EXPECT_EQ(EncryptString("", "key"), "");
}

TEST(kbxStringCipher, KeysGiveDifferentTextsAndOlderValuesOpenWithTheConfiguredKey) {
    const std::string text = "LastPassword";
    const std::string sealed = EncryptString(text);
    const std::string configured = TorvaneConfig::Current().Get(TorvaneConfig::kDefaultCipherKey);
    // The shared configured key opens no sealed value...
    EXPECT_EQ(DecryptString(sealed, configured), sealed);
    EXPECT_NE(EncryptString(text, "other"), EncryptString(text, configured));
    // ...but still opens values stored with it before sealing was used.
    const std::string older = EncryptString(text, configured);
    EXPECT_FALSE(IsSealedString(older));
    EXPECT_EQ(DecryptString(older), text);
    EXPECT_NE(EncryptString("a", "k"), EncryptString("b", "k"));
}

TEST(kbxStringCipher, DecryptReturnsItsInputOnAnyFailure) {
    const std::string cipher = EncryptString("secret", "key-one");
    std::string tampered = cipher;
    tampered[2] = tampered[2] == 'A' ? 'B' : 'A';
    const std::string cases[] = {
        "not base64 !", // not Base64
        "plain",        // stored before encryption was used
        "QUJD",         // Base64 of three bytes: too short
        tampered,       // changed
        cipher + "\n",  // trailing garbage
    };
    for (const auto& text : cases)
        EXPECT_EQ(DecryptString(text, "key-one"), text) << text;
    // A wrong key is noticed and does not yield garbage: the cipher text itself comes back.
    EXPECT_EQ(DecryptString(cipher, "key-two"), cipher);
    EXPECT_EQ(DecryptString(cipher, "key-one"), "secret");
}

TEST(kbxStringCipher, MissingDefaultKeyIsReportedAndOnlyOlderValuesNeedIt) {
    test::TestHome home;
    // This configuration has no DefaultCipherKey, so an older value cannot be opened and is
    // returned as it stands, without an exception.
    home.WriteConfig("ContentHost = 127.0.0.1:1\n");
    EXPECT_THROW(BuildDefaultCipherKey(), EConfigError);
    const std::string older = EncryptString("x", "test-cipher-key");
    EXPECT_EQ(DecryptString(older), older);
    EXPECT_EQ(DecryptString("QUJD"), "QUJD");
    EXPECT_EQ(DecryptString(EncryptString("x", "k"), "k"), "x");
    EXPECT_EQ(DecryptString(EncryptString("x")), "x"); // sealing needs the user's key only

    test::TestHome other; // another file: the configuration is read again
    other.WriteConfig("DefaultCipherKey = another-key\n");
    EXPECT_NO_THROW(BuildDefaultCipherKey());
    EXPECT_EQ(DecryptString(EncryptString("x", "another-key")), "x");
}
