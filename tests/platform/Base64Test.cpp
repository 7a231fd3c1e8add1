/*
 * Checks that encoding and decoding undo each other, on known pairs and on all 256 byte values,
 * and that decoding takes unpadded text but refuses malformed text. Base64Decode reports success
 * as its result and puts the bytes in its second argument.
 */
#include "platform/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace torvane {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe\x80", 4), "AP/+gA=="},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64Encode(bytes), text);
        std::string decoded;
        EXPECT_TRUE(Base64Decode(text, decoded)) << text;
        EXPECT_EQ(decoded, bytes) << text;
    }
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    std::string back;
    ASSERT_TRUE(Base64Decode(Base64Encode(all), back));
    EXPECT_EQ(back, all);
}

TEST(Base64, ReadsUnpaddedTextAndRefusesBrokenText) {
    std::string bytes;
    EXPECT_TRUE(Base64Decode("Zm9vYg", bytes));
    EXPECT_EQ(bytes, "foob");
    // "Zm9vY" leaves one character over after a group of four: six bits, too few for a byte.
    for (const char* broken : {"Z", "Zm9vY", "Zm9v=", "Z===", "Zg=a", "Zm=v", "Zm9v\nYg==", "Zm9v!g==", "=", "Zg==="})
        EXPECT_FALSE(Base64Decode(broken, bytes)) << broken;
}

} // namespace
} // namespace torvane
