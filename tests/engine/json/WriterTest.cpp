/*
 * Checks the text that values are written as, above all that numbers get the shortest text that
 * reads back to the same value. Tables of fixed cases pin the exact layout for doubles, floats and
 * strings, and the results are also passed to Parse to confirm that they are valid or read back
 * exactly. A further test does the same over many random bit patterns. Doubles and floats are
 * covered separately because the shortest text depends on the precision.
 */
#include "engine/json/Writer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/json/Parse.h"
#include "engine/json/Value.h"

namespace engine::json {
namespace {

TEST(JsonWriter, DoublesWriteTheirShortestRoundTripText) {
    struct Case {
        double value;
        const char* text;
    };
    // Plain digits are used from 0.000001 up to below 1e21, and an exponent outside that range.
    // JSON has no form for NaN or infinity, so they become null. The literal 9007199254740993.0
    // has already been rounded to ...992 by the compiler.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.5, "1.5"},
        {-2.5, "-2.5"},
        {123456.0, "123456"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {9007199254740993.0, "9007199254740992"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {0.000001, "0.000001"},
        {0.0000012345, "0.0000012345"},
        {1e-7, "1e-7"},
        {-1.5e-10, "-1.5e-10"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        const std::string text = Value(c.value).Dump();
        EXPECT_EQ(text, c.text) << c.value;
        // NaN and infinity were written as null and cannot be read back.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(Parse(text).value.AsDouble(), c.value) << text;
        }
    }
}

TEST(JsonWriter, FloatsWriteTheirShortestSinglePrecisionText) {
    struct Case {
        float value;
        const char* text;
    };
    // A float must be written at its own precision: 0.1f widened to double would give
    // 0.10000000149011612. 16777217 is 2^24 + 1, which a float rounds to 16777216. The smallest
    // subnormal is about 1.4e-45, but the single digit in 1e-45 is enough to find it again.
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.1f, "1.1"},
        {0.8f, "0.8"},
        {3.14159f, "3.14159"},
        {-7.0f, "-7"},
        {100.25f, "100.25"},
        {16777216.0f, "16777216"},
        {16777217.0f, "16777216"},
        {1e-7f, "1e-7"},
        {7.038531e-26f, "7.038531e-26"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
    };
    for (const Case& c : cases) {
        const std::string text = Value(c.value).Dump();
        EXPECT_EQ(text, c.text) << c.value;
        if (std::isfinite(c.value)) {
            EXPECT_EQ(Parse(text).value.AsFloat(), c.value) << text;
        }
    }
}

// The tables above pin the layout; this checks that every layout reads back exactly, over random
// bit patterns (all magnitudes, subnormals included).
TEST(JsonWriter, RandomRealsReadBackExactly) {
    // The fixed seed makes a failing pattern repeatable.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double real = 0.0;
        std::memcpy(&real, &bits, sizeof(real));
        float single = 0.0f;
        // One draw serves both types: all 64 bits for the double and the upper 32 for the float.
        // The bits are copied with memcpy because reading them through a cast pointer would be
        // undefined behavior.
        const auto bits32 = static_cast<std::uint32_t>(bits >> 32);
        std::memcpy(&single, &bits32, sizeof(single));

        if (std::isfinite(real)) {
            const std::string text = Value(real).Dump();
            const double back = Parse(text).value.AsDouble();
            // Comparing bytes tells -0.0 from 0.0, which == would treat as equal.
            EXPECT_EQ(std::memcmp(&back, &real, sizeof(real)), 0) << text;
        }
        if (std::isfinite(single)) {
            const std::string text = Value(single).Dump();
            const float back = Parse(text).value.AsFloat();
            EXPECT_EQ(std::memcmp(&back, &single, sizeof(single)), 0) << text;
        }
    }
}

TEST(JsonWriter, StringsEscapeQuotesBackslashesAndControlsAndRepairBadUtf8) {
    struct Case {
        std::string text;
        const char* json;
    };
    // Each byte that is not part of valid UTF-8 becomes its own replacement character, EF BF BD,
    // so the cut-off E2 82 gives two and the encoded surrogate ED A0 80 gives three. The slash and
    // 7F are written unescaped. "\xFF" "b" is split because b is a hex digit and would join the
    // escape.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"a\"b\\c/", R"("a\"b\\c/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\0\x01\x1F", 3), R"("\u0000\u0001\u001f")"},
        {"\x7F \xC3\xA9 \xF0\x9F\x98\x80", "\"\x7F \xC3\xA9 \xF0\x9F\x98\x80\""},
        {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
        {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        const std::string json = Value(c.text).Dump();
        EXPECT_EQ(json, c.json);
        // The parser refuses bad UTF-8, so this also shows that the repair worked.
        EXPECT_TRUE(Parse(json).ok) << json;
    }

    Value object;
    // Keys need the same escaping as string values.
    object["k\"\n"] = 1;
    EXPECT_EQ(object.Dump(), R"({"k\"\n":1})");
}

}  // namespace
}  // namespace engine::json
