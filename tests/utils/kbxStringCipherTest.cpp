#include <gtest/gtest.h>

#include <regex>

#include "platform/TorvaneConfig.h"
#include "tests/support/TestHome.h"
#include "utils/kbxStringCipher.h"

using namespace torvane;

namespace {
bool IsBase64(const std::string& text) {
    static const std::regex base64("^[A-Za-z0-9+/]+={0,2}$");
    return text.size() % 4 == 0 && std::regex_match(text, base64);
}
} // namespace

TEST(kbxStringCipher, RoundTripsTextsOfEveryLength) {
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
    for (const std::string& key : {std::string(), std::string("k"), std::string(100, 'K')}) {
        for (const auto& text : texts) {
            const std::string cipher = EncryptString(text, key);
            EXPECT_TRUE(IsBase64(cipher)) << cipher;
            EXPECT_NE(cipher, text);
            EXPECT_EQ(DecryptString(cipher, key), text) << "length " << text.size();
            EXPECT_EQ(EncryptString(text, key), cipher); // deterministic
        }
    }
    EXPECT_EQ(EncryptString(""), "");
    EXPECT_EQ(DecryptString(""), "");
    EXPECT_EQ(EncryptString("", "key"), "");
}

TEST(kbxStringCipher, KeysGiveDifferentTextsAndTheDefaultComesFromTheConfiguration) {
    const std::string text = "LastPassword";
    const std::string byDefault = EncryptString(text);
    EXPECT_NE(EncryptString(text, "other"), byDefault);
    // The test configuration's DefaultCipherKey is the default key.
    const std::string configured = TorvaneConfig::Current().Get(TorvaneConfig::kDefaultCipherKey);
    EXPECT_EQ(EncryptString(text, configured), byDefault);
    EXPECT_EQ(DecryptString(byDefault, configured), text);
    EXPECT_NE(EncryptString("a"), EncryptString("b"));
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
    EXPECT_EQ(DecryptString(cipher, "key-two"), cipher);
    EXPECT_EQ(DecryptString(cipher, "key-one"), "secret");
}

TEST(kbxStringCipher, MissingDefaultKeyIsReported) {
    test::TestHome home;
    home.WriteConfig("ContentHost = 127.0.0.1:1\n");
    EXPECT_THROW(BuildDefaultCipherKey(), EConfigError);
    EXPECT_THROW(EncryptString("x"), EConfigError);
    EXPECT_EQ(DecryptString("QUJD"), "QUJD");
    EXPECT_EQ(DecryptString(EncryptString("x", "k"), "k"), "x");

    test::TestHome other; // another file: the configuration is read again
    other.WriteConfig("DefaultCipherKey = another-key\n");
    EXPECT_NO_THROW(BuildDefaultCipherKey());
    EXPECT_EQ(EncryptString("x"), EncryptString("x", "another-key"));
}
