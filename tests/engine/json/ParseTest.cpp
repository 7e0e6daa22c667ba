/*
 * Checks which texts the JSON parser accepts, what values they become and how it reports the rest.
 * Text goes through Parse into a result, whose value is then read with typed getters or written
 * back with Dump and compared. Valid input mostly goes through ParseOk, while tests of failures
 * call Parse directly to look at the error's message and offset. The last test feeds in generated
 * text and checks properties instead of fixed answers. The tests share no state and can run in any
 * order.
 */
#include "engine/json/Parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace engine::json {
namespace {

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// After a failure the caller therefore goes on with the result's value, which is null for rejected
// text.
Value ParseOk(std::string_view text) {
    ParseResult result = Parse(text);
    EXPECT_TRUE(result.ok) << text << ": " << result.error.Describe();
    return result.value;
}

TEST(JsonParse, DocumentWithEveryTypeRoundTripsInOrder) {
    const std::string text =
        R"({"z":null,"y":true,"x":false,"w":-12,"v":1.5,"u":"h\u00e9llo","t":[1,[],{},"a"],)"
        R"("s":{"b":1,"a":{"c":[null]}}})";
    const Value value = ParseOk(text);
    // Stops here if the parse failed, since the lookups below dereference the pointers Find
    // returns.
    ASSERT_TRUE(value.IsObject());
    std::string keys;
    for (const Member& member : value.Members()) keys += member.key;
    // The keys run backwards through the alphabet, so a container that sorted them would give
    // "stuvwxyz" and fail.
    EXPECT_EQ(keys, "zyxwvuts");
    EXPECT_TRUE(value.Find("z")->IsNull());
    EXPECT_TRUE(value.Find("y")->AsBool());
    EXPECT_TRUE(value.Find("w")->IsInt());
    EXPECT_TRUE(value.Find("v")->IsReal());
    EXPECT_EQ(value.Find("u")->AsString(), "h\xC3\xA9llo");
    EXPECT_EQ(value.Find("t")->Size(), 4u);

    // The writer passes UTF-8 through instead of escaping it.
    EXPECT_EQ(value.Dump(),
              R"({"z":null,"y":true,"x":false,"w":-12,"v":1.5,"u":"h)"
              "\xC3\xA9"
              R"(llo","t":[1,[],{},"a"],"s":{"b":1,"a":{"c":[null]}}})");
    EXPECT_EQ(ParseOk(value.Dump()), value);
}

TEST(JsonParse, IntegersAreExactOverTheWholeInt64Range) {
    // 9007199254740993 is 2^53 + 1, which a double rounds to ...992, so a path through double
    // would show. INT64_MIN has a magnitude one larger than INT64_MAX, so reading the digits as a
    // positive int64 and negating afterwards would overflow.
    const std::int64_t cases[] = {0, -1, 637000000000000000, 9007199254740993, INT64_MAX, INT64_MIN};
    for (const std::int64_t number : cases) {
        const std::string text = std::to_string(number);
        const Value value = ParseOk(text);
        EXPECT_TRUE(value.IsInt()) << text;
        EXPECT_EQ(value.AsInt64(), number);
        EXPECT_EQ(value.Dump(), text);
    }
    // Beyond int64 a number is still a number, as the nearest double.
    const Value beyond = ParseOk("9223372036854775808");
    // This is INT64_MAX + 1, or 2^63, a power of two that a double holds exactly, so the
    // comparison below can be exact.
    EXPECT_TRUE(beyond.IsReal());
    EXPECT_EQ(beyond.AsDouble(), 9223372036854775808.0);
}

TEST(JsonParse, RealsIncludingSignedZeroAndUnderflow) {
    struct Case {
        const char* text;
        double expected;
    };
    // "-0" has to be real because an integer has no negative zero. Values too small for a double
    // become zero and keep their sign. In the long case the exponent -300 is within range by
    // itself, and it is the leading zeros that push the value below the smallest double.
    const Case cases[] = {
        {"1.5", 1.5},       {"-0.25", -0.25},    {"1e3", 1000.0},      {"1E+3", 1000.0},
        {"2.5e-3", 0.0025}, {"-0", -0.0},        {"0.0", 0.0},         {"4.9e-324", 4.9e-324},
        {"1e-400", 0.0},    {"-1e-400", -0.0},   {"0.0000000000000000000000000000001e-300", 0.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const Case& c : cases) {
        const Value value = ParseOk(c.text);
        EXPECT_TRUE(value.IsReal()) << c.text;
        EXPECT_EQ(value.AsDouble(), c.expected) << c.text;
        // -0.0 == 0.0 is true, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(value.AsDouble()), std::signbit(c.expected)) << c.text;
    }
}

TEST(JsonParse, StringEscapesAndSurrogatePairsBecomeUtf8) {
    struct Case {
        const char* json;
        std::string expected;
    };
    // A surrogate pair joins into one code point: D83D gives 3D shifted left by ten bits, DE00
    // gives 200, and adding 10000 makes 1F600 (all hex), which is four bytes in UTF-8. DBFF with
    // DFFF is the highest code point, 10FFFF. The string with an embedded zero needs its explicit
    // length, or it would end after "a".
    const Case cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {"\"raw \xE2\x82\xAC \xF0\x9F\x98\x80\"", "raw \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"\"\x7F\"", "\x7F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOk(c.json).AsString(), c.expected) << c.json;
    }
}

TEST(JsonParse, RejectsInvalidTextWithoutCrashing) {
    // Besides broken structure and malformed numbers, the list covers raw control characters in
    // strings, lone surrogates, and bad UTF-8: overlong, encoded surrogates, beyond 10FFFF, cut
    // short. 1e400 is refused because it overflows, whereas 1e-400 is accepted above as zero. The
    // literal "\x0B" "1" is split because the hex escape would otherwise take in the 1.
    const std::string cases[] = {
        "", " ", "{", "}", "[", "[1,]", "[,1]", R"({"a":1,})", R"({"a" 1})", R"({"a":})", "{1:2}",
        "{'a':1}", "[1 2]", "1 2", "[1]x", "nul", "tru", "True", "NaN", "-Infinity", "Infinity",
        "01", "-01", "00", "-", "+1", "1.", ".5", "1e", "1e+", "-.5", "0x10", "1e400", "-1e400",
        "\"abc", "\"\\", R"("\x")", R"("\u12")", R"("\u12G4")", "\"a\tb\"", "\"a\nb\"",
        std::string("\"a\0b\"", 5), R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", R"("\ud800x")",
        "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"", "\"\x80\"",
        "\"\xFF\"", "\xEF\xBB\xBF{}", "/*c*/1", "[1]//", "\x0B" "1", std::string("\0", 1),
    };
    for (const std::string& text : cases) {
        const ParseResult result = Parse(text);
        EXPECT_FALSE(result.ok) << "accepted: " << text;
        EXPECT_FALSE(result.error.message.empty()) << text;
        // The offset may equal the size, which is where an error at the end of the text lies.
        EXPECT_LE(result.error.offset, text.size()) << text;
        // A failed parse hands back null, not the part read so far.
        EXPECT_TRUE(result.value.IsNull()) << text;
    }
}

TEST(JsonParse, ErrorsTellWhere) {
    const ParseResult result = Parse("{\"a\":1,\n \"b\":x}");
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.error.offset, 13u);
    EXPECT_EQ(result.error.Describe(), "line 2, column 6: expected a value");
}

TEST(JsonParse, NestingIsLimited) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit is inclusive: exactly the maximum depth passes and one more level fails.
    EXPECT_TRUE(Parse(nested(kDefaultMaxDepth)).ok);
    const ParseResult tooDeep = Parse(nested(kDefaultMaxDepth + 1));
    ASSERT_FALSE(tooDeep.ok);
    EXPECT_EQ(tooDeep.error.message, "nesting too deep");
    // Input this deep must come back as an ordinary failure instead of exhausting the stack.
    EXPECT_FALSE(Parse(std::string(100000, '[')).ok);

    std::string objects;
    for (int i = 0; i < 3; ++i) objects += R"({"k":)";
    objects += "1}}}";
    // Objects count as levels just as arrays do, while the innermost number does not: three nested
    // objects fit a limit of 3 but not 2.
    EXPECT_TRUE(Parse(objects, 3).ok);
    EXPECT_FALSE(Parse(objects, 2).ok);
}

TEST(JsonParse, DuplicateKeysKeepTheLastValueAtTheFirstPlace) {
    EXPECT_EQ(ParseOk(R"({"a":1,"b":2,"a":3})").Dump(), R"({"a":3,"b":2})");

    // Large objects find duplicates through an index instead of a scan.
    std::string text = "{";
    std::string expected = "{";
    // Expects k3 and k30 negated in their first places. The text keeps a comma after k39 because
    // the two duplicates follow, in reverse order, so that a key moved to its last occurrence
    // would change the output.
    for (int i = 0; i < 40; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        expected += "\"k" + std::to_string(i) + "\":" + std::to_string(i == 3 || i == 30 ? -i : i);
        expected += i == 39 ? "}" : ",";
    }
    text += R"("k30":-30,"k3":-3})";
    EXPECT_EQ(ParseOk(text).Dump(), expected);
}

// Any input either fails cleanly or parses to a value whose text is a fixed point of
// Dump(Parse(...)). Runs under the sanitizers, which turn a stray read into a failure.
TEST(JsonParse, RandomAndMutatedInputsNeverBreakIt) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated. Adding or
    // removing a draw changes all the inputs after it.
    std::mt19937 random(20240611);
    const std::string alphabet = "{}[],:\"\\ntrufalse0123456789.eE+-u \t\r\nabcdefABCDEF";
    const std::string seed =
        R"({"name":"Ann\u00e9\ud83d\ude00","level":12,"ratio":-1.25e-3,"ok":true,"none":null,)"
        R"("list":[1,2.5,"x",[[]],{"a":{}}],"big":637000000000000000})";
    // Mostly JSON's own characters, so that inputs get past the first byte; a quarter arbitrary.
    const auto randomByte = [&] {
        return random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    };
    int parsed = 0;
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        // Even rounds build up to 47 characters from nothing, and odd rounds make one to four
        // edits to a valid document, which gets deeper into the parser.
        if (i % 2 == 0) {
            const int length = static_cast<int>(random() % 48);
            for (int j = 0; j < length; ++j) {
                text += randomByte();
            }
        } else {
            text = seed;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                // The position may be one past the end, so an insertion can append. Erasing and
                // overwriting have no byte there and skip it.
                const std::size_t at = random() % (text.size() + 1);
                const char byte = randomByte();
                switch (random() % 3) {
                    case 0: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte); break;
                    case 1: if (at < text.size()) text.erase(at, 1); break;
                    default: if (at < text.size()) text[at] = byte; break;
                }
            }
        }
        const ParseResult result = Parse(text);
        if (!result.ok) {
            EXPECT_LE(result.error.offset, text.size());
            continue;
        }
        ++parsed;
        const std::string dumped = result.value.Dump();
        const ParseResult again = Parse(dumped);
        ASSERT_TRUE(again.ok) << text << " -> " << dumped;
        // Compared with the first dump and not with the input, whose whitespace, escapes and
        // duplicate keys may be written differently.
        EXPECT_EQ(again.value.Dump(), dumped) << text;
    }
    // The mutations must leave some inputs valid, or the loop tests only the error paths.
    EXPECT_GT(parsed, 300);
}

}  // namespace
}  // namespace engine::json
