/*
 * Checks the in-memory JSON value by building it with the mutating calls and looking at it through
 * typed reads, lookups and Dump. Mutators change a value's type when they need a container, while
 * reads leave it alone and answer null, empty or the caller's fallback when the type does not fit.
 * Equality covers nested content, member order and the difference between integers and reals. The
 * static assertions settle at compile time which pointers may become values.
 */
#include "engine/json/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace engine::json {
namespace {

// A pointer must not quietly turn into a bool.
static_assert(!std::is_constructible_v<Value, const int*>);
// String literals must still work. C++ prefers pointer-to-bool over a conversion to std::string,
// so a value type has to handle const char* explicitly.
static_assert(std::is_constructible_v<Value, const char*>);

TEST(JsonValue, ObjectKeepsInsertionOrderAndSetReplacesInPlace) {
    Value object;
    // Indexing a missing key adds it, and the first use turns the null value into an object.
    object["b"] = 1;
    object["a"] = 2;
    object.Set("c", 3);
    // Replacing b changes its type from number to string but keeps it in first place.
    object.Set("b", "x");
    EXPECT_EQ(object.Dump(), R"({"b":"x","a":2,"c":3})");
    EXPECT_EQ(object.Size(), 3u);

    EXPECT_TRUE(object.Remove("a"));
    EXPECT_FALSE(object.Remove("a"));
    EXPECT_EQ(object.Dump(), R"({"b":"x","c":3})");

    const Value& constObject = object;
    ASSERT_NE(constObject.Find("c"), nullptr);
    EXPECT_EQ(constObject.Find("c")->AsInt(), 3);
    EXPECT_EQ(constObject.Find("a"), nullptr);
    EXPECT_TRUE(object.Contains("b"));
    EXPECT_FALSE(object.Contains("B"));

    std::string keys;
    for (const Member& member : object.Members()) keys += member.key;
    EXPECT_EQ(keys, "bc");
}

TEST(JsonValue, MutatorsTurnOtherTypesIntoTheContainerTheyNeed) {
    Value number = 5;
    // The 5 is discarded, since a number cannot hold members.
    number["k"] = true;
    EXPECT_EQ(number.Dump(), R"({"k":true})");

    Value text = "s";
    text.Push(1);
    text.Push(Value::MakeObject());
    EXPECT_EQ(text.Dump(), "[1,{}]");
    EXPECT_EQ(text.At(0).AsInt(), 1);
    // Index 2 is past the two elements, and reading there answers null.
    EXPECT_TRUE(text.At(2).IsNull());

    // Reads never change the value.
    const Value scalar = 7;
    EXPECT_EQ(scalar.Find("k"), nullptr);
    EXPECT_TRUE(scalar.At(0).IsNull());
    EXPECT_EQ(scalar.Size(), 0u);
    EXPECT_TRUE(scalar.Elements().empty());
    EXPECT_TRUE(scalar.Members().empty());
}

TEST(JsonValue, TypedReadsConvertNumbersOrAnswerTheFallback) {
    struct Case {
        Value value;
        std::int64_t asInt64;
        int asInt;
        double asDouble;
    };
    const std::int64_t big = 5000000000;
    // -1 is the fallback passed to each read. The range is checked after the fraction is cut:
    // 2147483647.9 still fits an int, while 2147483648.0 does not. -2^63 fits an int64 and +2^63
    // does not. Strings, bools and null are not converted, not even "12".
    const Case cases[] = {
        {Value(42), 42, 42, 42.0},
        {Value(big), big, -1, 5e9},
        {Value(3.9), 3, 3, 3.9},
        {Value(-3.9), -3, -3, -3.9},
        {Value(2147483647.9), 2147483647, 2147483647, 2147483647.9},
        {Value(2147483648.0), 2147483648, -1, 2147483648.0},
        {Value(1e30), -1, -1, 1e30},
        {Value(-9223372036854775808.0), INT64_MIN, -1, -9223372036854775808.0},
        {Value(9223372036854775808.0), -1, -1, 9223372036854775808.0},
        {Value(std::nan("")), -1, -1, std::nan("")},
        {Value("12"), -1, -1, -1.0},
        {Value(true), -1, -1, -1.0},
        {Value(), -1, -1, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.Dump());
        EXPECT_EQ(c.value.AsInt64(-1), c.asInt64);
        EXPECT_EQ(c.value.AsInt(-1), c.asInt);
        // NaN does not compare equal to itself, so it needs its own check.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.AsDouble(-1.0)));
        } else {
            EXPECT_EQ(c.value.AsDouble(-1.0), c.asDouble);
        }
    }

    EXPECT_EQ(Value("abc").AsString("d"), "abc");
    EXPECT_EQ(Value(1).AsString("d"), "d");
    // A 0 does not count as false: it is not a bool, so the fallback is returned.
    EXPECT_TRUE(Value(0).AsBool(true));
    EXPECT_FALSE(Value(false).AsBool(true));
}

TEST(JsonValue, EqualityIsDeepOrderSensitiveAndKeepsIntegersApartFromReals) {
    Value ab;
    ab["a"] = 1;
    ab["b"] = Value::MakeArray();
    Value ba;
    ba["b"] = Value::MakeArray();
    ba["a"] = 1;
    Value abCopy = ab;
    EXPECT_EQ(ab, abCopy);
    EXPECT_NE(ab, ba);
    EXPECT_NE(Value(1), Value(1.0));
    // Changing the copy must not reach ab. If they shared the array, both would change and still
    // be equal.
    abCopy["b"].Push(Value());
    EXPECT_NE(ab, abCopy);
}

}  // namespace
}  // namespace engine::json
