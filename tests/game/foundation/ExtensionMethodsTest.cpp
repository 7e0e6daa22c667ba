/*
 * Checks the static helpers of ExtensionMethods: number labels, list access and shuffling,
 * six-slot piece arrays, angle folding, camera scales, clipboard and level names. Most checks feed
 * a table of inputs to one helper and compare the results, edge cases included. Two helpers depend
 * on process-wide hooks, the engine's integer random source and the clipboard, so their tests
 * install a lambda that captures locals and take it out again before those locals die. The camera
 * test needs a live Engine, since components exist only inside its world.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/foundation/ExtensionMethods.h"

namespace game {
namespace {

using engine::Vector3;

// The offset is the number of whole digits up to which a value is written out in full; longer
// values are cut down and given a suffix.
struct SmallTextCase {
    double value;
    int offset;
    const char* text;
};

// The suffix follows from the decimal exponent e: e / 3 picks the entry of the postfix table and e
// % 3 + 1 is the number of leading digits kept, without rounding. For 5e100, 100 / 3 = 33 gives
// "ac" and a remainder of 1 keeps two digits, so "50ac".
TEST(ConvertToSmallTextTest, Table) {
    const SmallTextCase cases[] = {
        // Cube labels (offset 4).
        {2, 4, "2"},
        {8192, 4, "8192"},
        {16384, 4, "16K"},  // 2^14
        {131072, 4, "131K"},
        {1048576, 4, "1M"},
        {10000, 4, "10K"},
        {1073741824, 4, "1B"},
        {1e15, 4, "1a"},
        {1e90, 4, "1z"},
        {1e93, 4, "1aa"},
        {5e100, 4, "50ac"},
        {DBL_MAX, 4, "179ct"},  // e = 308: the largest double still has a suffix
        // Score texts (offset 10).
        {123456, 10, "123456"},
        {999999, 10, "999999"},
        {999999.5, 10, "999,999"},  // grouping follows the value, not its whole part
        {1e6, 10, "1,000,000"},
        {1234567, 10, "1,234,567"},
        {9999999999.0, 10, "9,999,999,999"},
        {12345678901.0, 10, "12B"},
        // Whole parts beyond 64 bits are printed as the double holds them.
        {1e25, 30, "10,000,000,000,000,000,905,969,664"},
        // Below the offset nothing rounds; at offset 0 every value takes a suffix.
        {999, 0, "999"},
        {1500, 0, "1K"},
        // Below 1, and values that are no number of cubes.
        {0.5, 4, "0"},
        {0, 4, "0"},
        {0, 0, "0"},
        {-5, 4, "0"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "0"},
        {std::numeric_limits<double>::infinity(), 4, "0"},
    };
    for (const SmallTextCase& c : cases) {
        EXPECT_EQ(ExtensionMethods::ConvertToSmallText(c.value, c.offset), c.text)
            << "value " << c.value << ", offset " << c.offset;
    }
}

// The 135 entries are 5 named ones, 26 single letters and 104 pairs from "aa" to "dz". That is
// enough for every double: the largest needs entry 308 / 3 = 102.
TEST(ConvertToSmallTextTest, PostfixTableRunsKMBTThenLettersThenPairs) {
    const auto& postfix = ExtensionMethods::sDisplayPostfix;
    ASSERT_EQ(postfix.size(), 135u);
    const std::vector<std::string> named = {"", "K", "M", "B", "T"};
    for (std::size_t i = 0; i < named.size(); ++i) EXPECT_EQ(postfix[i], named[i]);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(postfix[5 + i], std::string(1, static_cast<char>('a' + i)));
    for (int i = 0; i < 104; ++i) {
        // The first letter changes every 26 entries and the second cycles. For i = 71 this gives
        // 71 / 26 = 2 and 71 % 26 = 19, so entry 102 is "ct".
        const std::string pair = {static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
        EXPECT_EQ(postfix[31 + i], pair) << "entry " << 31 + i;
    }
}

TEST(ExtensionMethodsTest, LerpClampsT) {
    EXPECT_DOUBLE_EQ(ExtensionMethods::Lerp(10.0, 20.0, 0.25f), 12.5);
    EXPECT_DOUBLE_EQ(ExtensionMethods::Lerp(10.0, 20.0, 3.0f), 20.0);
    EXPECT_DOUBLE_EQ(ExtensionMethods::Lerp(10.0, 20.0, -1.0f), 10.0);
}

// The result is a pointer, so "nothing there" stays distinct from any stored value. Index 5 in a
// list of three wraps to 5 % 3 = 2, but a negative index is refused and does not wrap.
TEST(ExtensionMethodsTest, GetModWrapsAndAnswersNullForAbsentListOrNegativeIndex) {
    std::vector<int> list = {10, 11, 12};
    const std::vector<int> empty;
    EXPECT_EQ(*ExtensionMethods::GetMod(&list, 0), 10);
    EXPECT_EQ(*ExtensionMethods::GetMod(&list, 5), 12);
    EXPECT_EQ(ExtensionMethods::GetMod(&list, -1), nullptr);
    EXPECT_EQ(ExtensionMethods::GetMod(&empty, 0), nullptr);
    // The cast gives the template its element type, which a bare nullptr could not.
    EXPECT_EQ(ExtensionMethods::GetMod(static_cast<const std::vector<int>*>(nullptr), 0), nullptr);
}

// With the lowest index always drawn, the last open slot is swapped with slot 0 each time: abcd
// becomes dbca, then cbda, then bcda. The upper bound is exclusive and shrinks from 4 to 2; a
// final draw from one element would change nothing and is not made.
TEST(ExtensionMethodsTest, ShuffleSwapsFromTheBackWithTheEngineSource) {
    std::vector<std::pair<int, int>> ranges;
    engine::Random::SetIntSource([&](int lo, int hi) {
        ranges.emplace_back(lo, hi);
        return lo;
    });
    std::vector<char> list = {'a', 'b', 'c', 'd'};
    ExtensionMethods::Shuffle(list);
    // The source holds a reference to the local ranges, so it must go before the test returns.
    engine::Random::SetIntSource({});
    EXPECT_EQ(list, (std::vector<char>{'b', 'c', 'd', 'a'}));
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));
}

TEST(ExtensionMethodsTest, PieceArrays) {
    EXPECT_TRUE(ExtensionMethods::CheckComplete({1, 1, 1}));
    EXPECT_FALSE(ExtensionMethods::CheckComplete({1, 0, 1}));
    // With no slot left to fill, an empty array counts as complete.
    EXPECT_TRUE(ExtensionMethods::CheckComplete({}));

    EXPECT_TRUE(ExtensionMethods::CanAdd({1, 0, 0}, {0, 1, 1}));
    // Slot 2 is taken in both arrays, and a single overlap is enough to refuse.
    EXPECT_FALSE(ExtensionMethods::CanAdd({1, 0, 1}, {0, 0, 1}));

    EXPECT_EQ(ExtensionMethods::Add({1, 0, 0, 0}, {0, 1, 1, 0}), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(ExtensionMethods::Add({1, 0, 0}, {1, 1, 0}), (std::vector<int>{1, 0, 0}));  // overlap: unchanged

    engine::LogCapture log;
    // Different lengths are logged but do not stop the addition: the shared slots are merged and
    // the result keeps the first array's length.
    EXPECT_EQ(ExtensionMethods::Add({0, 0, 0}, {0, 1}), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(log.Count("2 arrays must have same lenght"), 1);
}

// Filling starts at slot y and runs on past slot 5 to slot 0, so x = 2, y = 5 sets slots 5 and 0.
// The count is held between 1 and 6, and y itself wraps too: 8 means slot 2 and -1 means slot 5.
TEST(ExtensionMethodsTest, V2ToPieceDataSetsXSlotsFromYWrapping) {
    struct Case {
        int x;
        int y;
        std::vector<int> data;
    };
    const Case cases[] = {
        {3, 0, {1, 1, 1, 0, 0, 0}},
        {2, 5, {1, 0, 0, 0, 0, 1}},
        {0, 2, {0, 0, 1, 0, 0, 0}},  // at least one
        {9, 1, {1, 1, 1, 1, 1, 1}},
        {1, 8, {0, 0, 1, 0, 0, 0}},
        {1, -1, {0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionMethods::V2ToPieceData(c.x, c.y), c.data) << "x " << c.x << ", y " << c.y;
    }
}

// The results match a remainder by 90 that keeps its sign, less 90 when it exceeds 45: 350 leaves
// 80 and gives -10. Exactly 45 stays, and negative remainders are left alone, so -60 remains -60.
TEST(ExtensionMethodsTest, ConvertToRightAngleFoldsEachComponent) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {
        {0, 0},     {30, 30},   {45, 45},  {46, -44},  {90, 0},   {100, 10},
        {135, 45},  {350, -10}, {-30, -30}, {-60, -60}, {-100, -10}, {-400, -40},
    };
    for (const Case& c : cases) {
        const Vector3 folded = ExtensionMethods::ConvertToRightAngle({c.in, c.in, c.in});
        EXPECT_EQ(folded, Vector3(c.out, c.out, c.out)) << c.in;
    }
}

// A newly added camera is a perspective one. Both scales are then 0, so neither may be used as a
// divisor.
TEST(ExtensionMethodsTest, CameraScaleOfThePerspectiveCameraIsZero) {
    engine::Engine e;
    engine::Camera* camera = e.GetWorld().CreateObject("Camera")->AddComponent<engine::Camera>();
    EXPECT_FLOAT_EQ(ExtensionMethods::UnitsPerPixel(*camera), 0.0f);
    EXPECT_FLOAT_EQ(ExtensionMethods::PixelsPerUnit(*camera), 0.0f);
}

TEST(ExtensionMethodsTest, ClipboardGoesToTheHookOrStaysInMemory) {
    ExtensionMethods::CopyToClipboard("ABC123");
    EXPECT_EQ(ExtensionMethods::ClipboardText(), "ABC123");

    std::string system;
    // While a hook is set, it alone receives the text and the in-memory copy keeps its old value.
    // The hook writes to a local, so it is cleared before the test ends.
    ExtensionMethods::SetClipboardHook([&](const std::string& text) { system = text; });
    ExtensionMethods::CopyToClipboard("user-42");
    ExtensionMethods::SetClipboardHook({});
    EXPECT_EQ(system, "user-42");
    EXPECT_EQ(ExtensionMethods::ClipboardText(), "ABC123");
}

// The count is fixed at seven, whatever the characters are: "Level_012" loses "Level_0" and leaves
// "12". A name of seven characters or fewer gives an empty text and no exception.
TEST(ExtensionMethodsTest, GetNameOfLevelDropsTheFirstSevenCharacters) {
    EXPECT_EQ(ExtensionMethods::GetNameOfLevel("Level_012"), "12");
    EXPECT_EQ(ExtensionMethods::GetNameOfLevel("Level_0"), "");
    EXPECT_EQ(ExtensionMethods::GetNameOfLevel("Lvl"), "");
}

}  // namespace
}  // namespace game
