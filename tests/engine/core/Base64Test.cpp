#include "engine/core/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct Vector {
    std::string bytes;
    std::string standard;
    std::string url;
};

// RFC 4648 section 10, the bytes where the two alphabets differ, and a save string as the game stores it
// (UTF-8 text XOR-scrambled with a device id).
const Vector kVectors[] = {
    {"", "", ""},
    {"f", "Zg==", "Zg"},
    {"fo", "Zm8=", "Zm8"},
    {"foo", "Zm9v", "Zm9v"},
    {"foob", "Zm9vYg==", "Zm9vYg"},
    {"fooba", "Zm9vYmE=", "Zm9vYmE"},
    {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
    {"\xfb\xff\xbf", "+/+/", "-_-_"},
    {"\xfb\xff", "+/8=", "-_8"},
    {"ND\\\x03T\x06\x12_\x1a\xa2\xbe\x08[RXV@M", "TkRcA1QGEl8aor4IW1JYVkBN", "TkRcA1QGEl8aor4IW1JYVkBN"},
};

TEST(Base64Test, KnownVectorsInBothSpellings) {
    for (const Vector& v : kVectors) {
        EXPECT_EQ(Base64::Encode(v.bytes), v.standard);
        EXPECT_EQ(Base64::Decode(v.standard), v.bytes) << v.standard;
        EXPECT_EQ(Base64::EncodeUrl(v.bytes), v.url);
        EXPECT_EQ(Base64::DecodeUrl(v.url), v.bytes) << v.url;
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAtEveryLength) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
        ASSERT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << i;
        ASSERT_EQ(Base64::DecodeUrl(Base64::EncodeUrl(bytes)), bytes) << i;
    }
}

TEST(Base64Test, StandardSkipsWhitespaceAndReadsLooseTrailingBits) {
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy "), "foobar");
    EXPECT_EQ(Base64::Decode("Zg =\t="), "f");
    // Text from another encoder may leave the unused bits set; the bytes are the same.
    EXPECT_EQ(Base64::Decode("Zh=="), "f");
    EXPECT_EQ(Base64::Decode("Zm9="), "fo");
}

TEST(Base64Test, StandardRefusesTextThatIsNotBase64) {
    for (const char* text : {"Zm9", "Zm9v!", "Zg=a", "Z===", "====", "Zm-_", "Zg==Zg==", "Zg", "\xC3\xA9xyz"}) {
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
    }
}

TEST(Base64Test, UrlRefusesEverythingButCanonicalText) {
    const char* cases[] = {
        "Zg==",       // padding
        "Zm9=",       // padding inside the last group
        "Z",          // length 1 modulo 4 cannot be decoded
        "Zm9vY",      // likewise after a full group
        "Zm9v YmFy",  // whitespace
        "Zm9v\nYmFy",
        "Zm+v",  // standard alphabet
        "Zm/v",
        "Zh",   // "f" with non-zero unused bits: a second spelling of "Zg"
        "Zm9",  // "fo" is "Zm8"
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Base64::DecodeUrl(text).has_value()) << text;
    }
    EXPECT_FALSE(Base64::DecodeUrl(std::string("Zm\0v", 4)).has_value()) << "an embedded NUL";
}

}  // namespace
}  // namespace engine
