/*
 * Checks Base64::Encode and Base64::Decode against known pairs in both directions, then checks
 * that Decode returns no value at all for malformed text.
 */
#include "game/data/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace game::test {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

TEST(Base64Test, KnownVectorsBothWays) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // RFC 4648 section 10, plus bytes that use the last two letters of the alphabet.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"},
                          Case{"\xfb\xff\xbf", "+/+/"}}) {
        // FB FF BF splits into the six-bit groups 62, 63, 62, 63, hence "+/+/".
        EXPECT_EQ(Base64::Encode(Bytes(c.bytes)), c.text);
        EXPECT_EQ(Base64::Decode(c.text), Bytes(c.bytes)) << c.text;
    }
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy "), Bytes("foobar")) << "line breaks and spaces are skipped";
}

TEST(Base64Test, TextThatIsNotBase64DecodesToNothing) {
    // Among these are a group cut short, padding before a letter, the URL-safe letters and text
    // after the padding.
    for (const char* text : {"Zm9", "Zm9v!", "Zg=a", "Z===", "====", "Zm-_", "Zg==Zg==", "\xC3\xA9xyz"}) {
        EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace game::test
