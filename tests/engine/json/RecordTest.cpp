/*
 * Checks how structs listed with TV_JSON_RECORD are written as JSON objects and read back.
 * ToJsonText turns a record into text, and FromJsonText reads text into a record that already
 * exists, so whatever the text does not supply keeps its earlier value. The sample structs
 * therefore carry distinctive defaults, and the tests compare against them to tell a field left
 * alone from one that was reset. Nested records, vectors and the largest field count are covered
 * by the same structs.
 */
#include "engine/json/Record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Records live outside engine::json, as the game's do, so these tests also show that the macro's
// functions are found from there.
namespace recordtest {

struct Point {
    int x = 0;
    int y = 0;
};
TV_JSON_RECORD(Point, x, y)

struct Level {
    std::string name;
    std::vector<Point> path;
};
// A Level contains Points and a Save contains both, so the records are declared from the inside
// out.
TV_JSON_RECORD(Level, name, path)

struct Save {
    // Defaults such as true, 10 and "guest" differ from zero or empty, so a field wrongly cleared
    // by a read shows up.
    bool sound = true;
    int coins = 10;
    std::int64_t lastSeen = 637000000000000000;
    float volume = 0.8f;
    double ratio = 0.25;
    std::string player = "guest";
    std::vector<int> scores;
    std::vector<std::string> tags;
    // std::vector<bool> hands out proxy objects instead of bool references, so element code
    // written for the other vectors need not work for it.
    std::vector<bool> flags;
    std::vector<float> times;
    Point origin;
    std::vector<Level> levels;
};
TV_JSON_RECORD(Save, sound, coins, lastSeen, volume, ratio, player, scores, tags, flags, times, origin,
               levels)

// The macro's upper limit of fields.
struct Wide {
    // Each value equals its field's number, so a dropped or swapped field changes the text.
    int f1 = 1, f2 = 2, f3 = 3, f4 = 4, f5 = 5, f6 = 6, f7 = 7, f8 = 8, f9 = 9, f10 = 10, f11 = 11;
    int f12 = 12, f13 = 13, f14 = 14, f15 = 15, f16 = 16, f17 = 17, f18 = 18, f19 = 19, f20 = 20;
    int f21 = 21, f22 = 22, f23 = 23, f24 = 24, f25 = 25, f26 = 26, f27 = 27, f28 = 28, f29 = 29;
    int f30 = 30, f31 = 31, f32 = 32;
};
TV_JSON_RECORD(Wide, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18,
               f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32)

}  // namespace recordtest

namespace engine::json {
namespace {

using recordtest::Level;
using recordtest::Point;
using recordtest::Save;

// The concept must hold for a listed struct and fail for a plain type.
static_assert(Record<Save>);
static_assert(!Record<int>);

TEST(JsonRecord, WritesFieldsByNameInDeclarationOrder) {
    Save save;
    save.scores = {3, 1};
    save.tags = {"a"};
    save.flags = {true, false};
    save.times = {0.1f, 2.5f};
    save.origin = {-1, 2};
    // The second level has an empty path, which is written as [] and not left out.
    save.levels = {{"one", {{1, 2}, {3, 4}}}, {"two", {}}};
    EXPECT_EQ(ToJsonText(save),
              R"({"sound":true,"coins":10,"lastSeen":637000000000000000,"volume":0.8,"ratio":0.25,)"
              R"("player":"guest","scores":[3,1],"tags":["a"],"flags":[true,false],"times":[0.1,2.5],)"
              R"("origin":{"x":-1,"y":2},"levels":[{"name":"one","path":[{"x":1,"y":2},{"x":3,"y":4}]},)"
              R"({"name":"two","path":[]}]})");

    std::string expected = "{";
    for (int i = 1; i <= 32; ++i) {
        // Builds {"f1":1, and so on up to "f32":32}, with the closing brace in place of the last
        // comma.
        expected += "\"f" + std::to_string(i) + "\":" + std::to_string(i) + (i < 32 ? "," : "}");
    }
    EXPECT_EQ(ToJsonText(recordtest::Wide{}), expected);
}

TEST(JsonRecord, RoundTripsThroughText) {
    Save save;
    save.sound = false;
    save.coins = -5;
    // INT64_MAX would round up to 2^63 if it passed through a double.
    save.lastSeen = INT64_MAX;
    save.volume = 0.3f;
    // One third has no finite decimal form, so the exact comparison below holds only if enough
    // digits are written.
    save.ratio = 1.0 / 3.0;
    save.player = "Ann \"the\" \xC3\xA9";
    save.scores = {7};
    save.flags = {false, true};
    save.times = {1e-7f, 3.14159f};
    save.origin = {5, 6};
    save.levels = {{"l", {{9, 8}}}};

    // Starts from the defaults, which differ from the values set above, so equality shows the
    // fields were really read.
    Save loaded;
    ASSERT_TRUE(FromJsonText(ToJsonText(save), loaded));
    EXPECT_EQ(loaded.sound, save.sound);
    EXPECT_EQ(loaded.coins, save.coins);
    EXPECT_EQ(loaded.lastSeen, save.lastSeen);
    EXPECT_EQ(loaded.volume, save.volume);
    EXPECT_EQ(loaded.ratio, save.ratio);
    EXPECT_EQ(loaded.player, save.player);
    EXPECT_EQ(loaded.scores, save.scores);
    EXPECT_EQ(loaded.flags, save.flags);
    EXPECT_EQ(loaded.times, save.times);
    EXPECT_EQ(loaded.origin.x, 5);
    EXPECT_EQ(loaded.origin.y, 6);
    ASSERT_EQ(loaded.levels.size(), 1u);
    EXPECT_EQ(loaded.levels[0].name, "l");
    ASSERT_EQ(loaded.levels[0].path.size(), 1u);
    EXPECT_EQ(loaded.levels[0].path[0].x, 9);
}

TEST(JsonRecord, MissingOrWrongTypedMembersKeepTheFieldsAsTheyWere) {
    // Every member here has the wrong type; the unknown one is ignored.
    Save save;
    // Wrong types are not an error: the call succeeds because the text is a JSON object, and each
    // unusable member is passed over.
    ASSERT_TRUE(FromJsonText(R"({"sound":1,"coins":"many","lastSeen":"x","volume":"loud","ratio":null,)"
                             R"("player":42,"scores":{},"tags":"a","origin":[1],"levels":{"a":1},)"
                             R"("extra":[1]})",
                             save));
    const Save defaults;
    EXPECT_EQ(save.sound, defaults.sound);
    EXPECT_EQ(save.coins, defaults.coins);
    EXPECT_EQ(save.lastSeen, defaults.lastSeen);
    EXPECT_EQ(save.volume, defaults.volume);
    EXPECT_EQ(save.ratio, defaults.ratio);
    EXPECT_EQ(save.player, defaults.player);
    EXPECT_TRUE(save.scores.empty());
    EXPECT_TRUE(save.tags.empty());
    EXPECT_EQ(save.origin.x, 0);
    EXPECT_TRUE(save.levels.empty());

    // A nested record reads only the members it is given.
    ASSERT_TRUE(FromJsonText(R"({"origin":{"y":4},"levels":[{"path":[{"x":2}]}]})", save));
    EXPECT_EQ(save.origin.x, 0);
    EXPECT_EQ(save.origin.y, 4);
    ASSERT_EQ(save.levels.size(), 1u);
    // The new level starts from its own defaults, so the missing name is empty and the missing y
    // is 0.
    EXPECT_EQ(save.levels[0].name, "");
    EXPECT_EQ(save.levels[0].path[0].x, 2);
    EXPECT_EQ(save.levels[0].path[0].y, 0);
}

TEST(JsonRecord, NumbersConvertToTheFieldOrLeaveIt) {
    struct Case {
        const char* json;
        int coins;
        std::int64_t lastSeen;
        float volume;
    };
    // Fractions are cut toward zero, so 7.9 gives 7 and -7.9 gives -7. Numbers outside the field's
    // range leave it as it was: 3000000000 does not fit an int, so coins stays 10. For floats the
    // boundary is where rounding ends up: 3.4028235e38 is slightly above the largest float but
    // rounds to it, while 3.4028236e38 would round to infinity and is refused.
    const Case cases[] = {
        {R"({"coins":7.9,"lastSeen":1.5,"volume":2})", 7, 1, 2.0f},
        {R"({"coins":-7.9,"lastSeen":-1e18,"volume":-0.5})", -7, -1000000000000000000, -0.5f},
        {R"({"coins":3000000000,"lastSeen":1e19,"volume":3.4028236e38})", 10, 637000000000000000, 0.8f},
        {R"({"coins":-1e300,"lastSeen":-1e300,"volume":-1e300})", 10, 637000000000000000, 0.8f},
        {R"({"coins":2147483647,"lastSeen":-9223372036854775808,"volume":3.4028235e38})", 2147483647,
         INT64_MIN, 3.4028234663852886e38f},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so an untouched field shows its default and not the
        // previous case's value.
        Save save;
        ASSERT_TRUE(FromJsonText(c.json, save));
        EXPECT_EQ(save.coins, c.coins) << c.json;
        EXPECT_EQ(save.lastSeen, c.lastSeen) << c.json;
        EXPECT_EQ(save.volume, c.volume) << c.json;
    }

    // Vector elements of the wrong type read as defaults, keeping the others in place.
    Save save;
    ASSERT_TRUE(FromJsonText(R"({"scores":[1,"x",3.5,null],"times":[0.5,true]})", save));
    // 3.5 is cut to 3, and the string and the null become 0. Dropping them instead would shift the
    // later elements.
    EXPECT_EQ(save.scores, (std::vector<int>{1, 0, 3, 0}));
    EXPECT_EQ(save.times, (std::vector<float>{0.5f, 0.0f}));
}

TEST(JsonRecord, TextThatIsNotAnObjectLeavesTheRecordAndSaysWhy) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first text is 9 characters long, so its end is column 10. "[1]" is valid JSON, so its
    // message has no position.
    const Case cases[] = {
        {R"({"coins":)", "line 1, column 10: unexpected end of text, expected a value"},
        {"[1]", "not a JSON object"},
        {"", "line 1, column 1: unexpected end of text, expected a value"},
    };
    for (const Case& c : cases) {
        Save save;
        // 99 is not the default, so resetting the record to its defaults would be noticed as well.
        save.coins = 99;
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, save, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(save.coins, 99);
    }
}

}  // namespace
}  // namespace engine::json
