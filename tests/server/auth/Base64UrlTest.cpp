#include "server/auth/Base64Url.h"

#include <gtest/gtest.h>

#include <string>

namespace server::auth {
namespace {

TEST(Base64UrlTest, EncodesAndDecodesTheRfc4648Vectors) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},           {"f", "Zg"},           {"fo", "Zm8"},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg"},    {"fooba", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "-_8"},  // the two characters where base64url differs from base64
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64UrlEncode(c.bytes), c.text) << c.text;
        const auto decoded = Base64UrlDecode(c.text);
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(*decoded, c.bytes) << c.text;
    }
}

TEST(Base64UrlTest, RoundTripsEveryByteValueAtEveryLength) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
        const auto decoded = Base64UrlDecode(Base64UrlEncode(bytes));
        ASSERT_TRUE(decoded.has_value()) << i;
        ASSERT_EQ(*decoded, bytes) << i;
    }
}

TEST(Base64UrlTest, RefusesEverythingButCanonicalText) {
    const char* cases[] = {
        "Zg==",      // padding
        "Zm9=",      // padding inside the last group
        "Z",         // length 1 modulo 4 cannot be decoded
        "Zm9vY",     // likewise after a full group
        "Zm9v YmFy", // whitespace
        "Zm9v\nYmFy",
        "Zm+v",      // standard alphabet
        "Zm/v",
        "Zh",        // "f" with non-zero unused bits: a second spelling of "Zg"
        "Zm9",       // "fo" is "Zm8"
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Base64UrlDecode(text).has_value()) << text;
    }
    EXPECT_FALSE(Base64UrlDecode(std::string("Zm\0v", 4)).has_value());  // an embedded NUL
}

}  // namespace
}  // namespace server::auth
