/*
 * Checks that JsonHelper reads a JSON text whose root is an array into a vector of numbers,
 * strings or records. Input that is broken or has another root yields an empty vector and exactly
 * one error in the log, so a caller can tell it from a genuine "[]" only by that log line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/JsonHelper.h"

namespace game {
namespace {

TEST(JsonHelperTest, ReadsBareArraysOfValuesAndRecords) {
    EXPECT_EQ(JsonHelper::getJsonArray<int>("[1, 2, 3]"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(JsonHelper::getJsonList<std::string>(R"(["a","b"])"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(JsonHelper::getJsonArray<int>("[]").empty());

    // Members are matched by name, and one that is absent keeps 0, as X does in the second record.
    const auto points = JsonHelper::getJsonList<JsonHelper::Vector3>(R"([{"X":1,"Y":2.5,"Z":-3},{"Y":4}])");
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].X, 1.0f);
    EXPECT_FLOAT_EQ(points[0].Y, 2.5f);
    EXPECT_FLOAT_EQ(points[0].Z, -3.0f);
    EXPECT_FLOAT_EQ(points[1].X, 0.0f);
    EXPECT_FLOAT_EQ(points[1].Y, 4.0f);
}

TEST(JsonHelperTest, TextThatIsNoArrayLogsAndGivesNothing) {
    struct Case {
        const char* json;
        const char* log;
    };
    const Case cases[] = {
        {"[1, 2", "[JsonHelper]>>getJsonArray>>line 1"},
        {"", "[JsonHelper]>>getJsonArray>>line 1"},
        {"5", "[JsonHelper]>>getJsonArray>>not a JSON array"},
        {R"({"a":1})", "[JsonHelper]>>getJsonArray>>not a JSON array"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_TRUE(JsonHelper::getJsonArray<int>(c.json).empty()) << c.json;
        ASSERT_EQ(log.Lines().size(), 1u) << c.json;
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text.rfind(c.log, 0), 0u) << log.Lines()[0].text;
    }
}

}  // namespace
}  // namespace game
