/*
 * Checks how SavedGameCodec turns a game into JSON and back, using a golden text, misshapen
 * documents and out-of-range values. Text passes through Doc into a JSON value and then, with the
 * arena box, into SavedGameCodec::Parse; ParseText joins the two steps. The result keeps two kinds
 * of trouble apart: a wrong type makes the whole document unusable, with one reason, while a bad
 * value is left out and noted in a list as the rest loads. The last test builds its document in
 * memory and skips the text step.
 */
#include "game/data/SavedGameCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/Parse.h"

namespace game::test {
namespace {

using engine::Vector3;
using engine::json::Value;

// The box includes the origin, so a cube stored without a position, which reads as 0 on the
// missing axes, still counts as inside the arena.
const Vector3 kArenaMin{-3.0f, -1.0f, -4.0f};
const Vector3 kArenaMax{3.0f, 20.0f, 10.0f};

Value Doc(const std::string& text) {
    engine::json::ParseResult parsed = engine::json::Parse(text);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(parsed.ok) << text;
    return parsed.value;
}

SavedGameResult ParseText(const std::string& text) { return SavedGameCodec::Parse(Doc(text), kArenaMin, kArenaMax); }

// A golden file that cannot be opened yields an empty text, which then shows up as a mismatch in
// the test.
std::string Golden(const char* name) {
    std::ifstream in(std::string(GAME_DATA_GOLDEN) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    // The comparison covers the whole text, so line ends that close the file are cut off first.
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// The stored format, member order and number forms included: a change here breaks every saved game
// already on a phone.
TEST(SavedGameCodec, EncodesTheStoredFormatAndParsesItBack) {
    SavedGame game;
    game.score = 1284.0;
    game.currentNumIndex = 3;
    game.highestIndex = 9;
    game.reviveTime = 1;
    // 0.1f has no exact binary form, unlike the other coordinates, so it also tries out how reals
    // are printed and read.
    game.blocks = {{{-1.25f, 0.5f, 6.0f}, {0.0f, 90.0f, 0.0f}, 4}, {{0.1f, 0.5f, 2.75f}, {0.0f, 0.0f, 0.0f}, 9}};
    const std::string golden = Golden("saved-game.json");
    EXPECT_EQ(SavedGameCodec::Encode(game).Dump(), golden);

    // Parses the golden text instead of the encoder's output, so a matching change to both
    // directions cannot pass unnoticed.
    SavedGameResult parsed = ParseText(golden);
    ASSERT_TRUE(parsed.usable);
    EXPECT_TRUE(parsed.dropped.empty());
    EXPECT_EQ(parsed.game.score, game.score);
    EXPECT_EQ(parsed.game.currentNumIndex, game.currentNumIndex);
    EXPECT_EQ(parsed.game.highestIndex, game.highestIndex);
    EXPECT_EQ(parsed.game.reviveTime, game.reviveTime);
    // The loop below indexes the parsed cubes by the original count, so a shorter list has to stop
    // the test here.
    ASSERT_EQ(parsed.game.blocks.size(), game.blocks.size());
    for (std::size_t i = 0; i < game.blocks.size(); ++i) {
        EXPECT_EQ(parsed.game.blocks[i].pos, game.blocks[i].pos) << "cube " << i;
        EXPECT_EQ(parsed.game.blocks[i].rot, game.blocks[i].rot) << "cube " << i;
        EXPECT_EQ(parsed.game.blocks[i].index, game.blocks[i].index) << "cube " << i;
    }
}

// One wrong type is enough to reject everything. The reason names the member, and for cubes their
// zero-based place: in [{},7] the empty object is accepted and the 7 is reported as cube 1.
TEST(SavedGameCodec, ADocumentOfTheWrongShapeIsUnusableAsAWhole) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"[1,2]", "the document is not an object"},
        {"{\"score\":\"ten\"}", "\"score\" is not a number"},
        {"{\"score\":10,\"reviveTime\":true}", "\"reviveTime\" is not a number"},
        {"{\"score\":10,\"blocks\":{}}", "\"blocks\" is not an array"},
        {"{\"score\":10,\"blocks\":[{},7]}", "cube 1 is not an object"},
        {"{\"score\":10,\"blocks\":[{\"index\":\"3\"}]}", "cube 0: \"index\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SavedGameResult parsed = ParseText(c.text);
        EXPECT_FALSE(parsed.usable);
        EXPECT_EQ(parsed.unusable, c.reason);
        // Holds for [{},7] too, where a well-formed cube comes before the bad one: no half-read
        // list is handed out.
        EXPECT_TRUE(parsed.game.blocks.empty());
    }
}

// A missing member and a dropped one end differently: without highestIndex the result is 0, but a
// stored -2 is dropped and gives 5. Likewise a missing currentNumIndex gives 0 and a dropped one
// -1. A stored -1 is itself valid and leaves no note.
TEST(SavedGameCodec, ValuesOutOfRangeAreDroppedOneByOneAndTheRestKept) {
    struct Case {
        const char* text;
        std::vector<std::string> dropped;
        double score;
        int reviveTime;
        int highestIndex;
        int currentNumIndex;
        std::size_t cubes;
    };
    // In the last case cubes 0 and 5 survive, and index 11 lifts the stored highest index from 6
    // to 11. The notes count places in the stored array, not among the cubes kept.
    const Case cases[] = {
        {"{}", {}, 0.0, 0, 0, 0, 0},
        {"{\"score\":-5,\"reviveTime\":-3,\"highestIndex\":-2,\"currentNumIndex\":-7}",
         {"score -5.000000", "revive count -3", "highest index -2", "waiting cube of index -7"},
         0.0, 0, 5, -1, 0},
        {"{\"score\":-0.5,\"highestIndex\":1001,\"currentNumIndex\":1001}",
         {"score -0.500000", "highest index 1001", "waiting cube of index 1001"}, 0.0, 0, 5, -1, 0},
        // Beyond the int range is out of range, not wrapped.
        {"{\"reviveTime\":4294967296,\"currentNumIndex\":1e12}",
         {"revive count -1", "waiting cube of index -2"}, 0.0, 0, 0, -1, 0},
        // Reals are truncated.
        {"{\"score\":12.5,\"reviveTime\":2.9,\"highestIndex\":7.9,\"currentNumIndex\":-1}", {}, 12.5, 2, 7, -1, 0},
        {"{\"highestIndex\":6,\"blocks\":[{\"posZ\":4,\"index\":3},{\"index\":-1},{\"index\":5000},"
         "{\"posZ\":900,\"index\":2},{\"posX\":1e30,\"index\":2},{\"posY\":0.5,\"index\":11}]}",
         {"cube 1 of index -1", "cube 2 of index 5000", "cube 3 outside the arena", "cube 4 outside the arena"},
         0.0, 0, 11, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SavedGameResult parsed = ParseText(c.text);
        ASSERT_TRUE(parsed.usable) << parsed.unusable;
        // Compares the order of the notes as well as their wording.
        EXPECT_EQ(parsed.dropped, c.dropped);
        EXPECT_EQ(parsed.game.score, c.score);
        EXPECT_EQ(parsed.game.reviveTime, c.reviveTime);
        EXPECT_EQ(parsed.game.highestIndex, c.highestIndex) << "restored cubes raise the highest index";
        EXPECT_EQ(parsed.game.currentNumIndex, c.currentNumIndex);
        EXPECT_EQ(parsed.game.blocks.size(), c.cubes);
    }
}

TEST(SavedGameCodec, CubesPastTheLimitAreDroppedInOneLine) {
    Value doc = Value::MakeObject();
    Value blocks = Value::MakeArray();
    // Two over the limit, so 402 cubes with the limit at 400. They carry just an index and sit at
    // the origin, inside the arena, so the limit is the sole ground for dropping them.
    for (std::size_t i = 0; i < SavedGameCodec::kMaxRestoredBlocks + 2; ++i) {
        Value cube = Value::MakeObject();
        cube.Set("index", 1);
        blocks.Push(std::move(cube));
    }
    doc.Set("blocks", std::move(blocks));
    SavedGameResult parsed = SavedGameCodec::Parse(doc, kArenaMin, kArenaMax);
    EXPECT_EQ(parsed.game.blocks.size(), SavedGameCodec::kMaxRestoredBlocks);
    // The 400 is written out, so changing kMaxRestoredBlocks makes this line fail until it is
    // updated too.
    EXPECT_EQ(parsed.dropped, std::vector<std::string>{"2 cubes over the limit of 400"});
}

}  // namespace
}  // namespace game::test
