// The saved game in progress: written when the app goes to the background, rebuilt at Play, and bad
// saved text answered with a new game.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "game/ads/AdsManager.h"
#include "game/data/GameData.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StateManager.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

using Saved = HeadlessGame::SavedGame;
using engine::json::Value;

// Takes the text as it is instead of a SavedGame, so that tests can also pass broken JSON or text
// saved by another game.
HeadlessGame::Options FromText(const std::string& text) {
    HeadlessGame::Options options;
    options.savedGame = text;
    return options;
}

// Sends the app to the background and back; returns the saved text.
std::string Background(HeadlessGame& game) {
    // Each change of the pause state is followed by one step, so the game runs a frame in the
    // background and a frame after coming back before the saved text is read.
    game.Harness().SetAppPaused(true);
    game.Step();
    game.Harness().SetAppPaused(false);
    game.Step();
    return GameData::GetGameData();
}

Value Parsed(const std::string& text) {
    engine::json::ParseResult parsed = engine::json::Parse(text);
    // This check does not stop the test, as a function that returns a value cannot use the ASSERT
    // form. The text is printed on failure.
    EXPECT_TRUE(parsed.ok) << text;
    return parsed.value;
}

// Between a shot and the 0.3 s re-arm no cube is waiting. The save marks this with index -1, and
// restoring it draws a new value where any other index would bring back a given cube.
TEST(SavedGame, SavingWhileTheReArmIsPendingWritesMinusOneAndTheRestoreDrawsAFreshCube) {
    Saved saved;
    saved.score = 40.0;
    saved.currentNumIndex = 2;
    saved.blocks = {{0.0f, 0.5f, 8.0f, 4}};
    HeadlessGame game(FromText(saved.Json()));
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(game.WaitUntilArmed());
    GameManager& gm = game.Game();
    const int sessions = GameData::GetSessions();
    game.Shoot();
    ASSERT_EQ(gm.CurrentInitBlock(), nullptr);
    // Background runs only two frames, well short of the 18 that the re-arm takes, so the save
    // still falls in the gap.
    Value doc = Parsed(Background(game));
    EXPECT_EQ(doc.Find("currentNumIndex")->AsInt(), -1);
    // The cube in flight is saved along with the resting one.
    EXPECT_EQ(doc.Find("blocks")->Size(), 2u);
    // Coming back from the background during a game counts as one more session and asks for the
    // splash ad.
    EXPECT_EQ(GameData::GetSessions(), sessions + 1);
    ASSERT_FALSE(AdsManager::I().Requests().empty());
    EXPECT_EQ(AdsManager::I().Requests().back().reason, "splashAd");

    // Pause (which saves too) before the re-arm lands, go home and play again: the restore arms a
    // cube of a drawn value, and the re-arm left pending from before does not add a second one.
    ASSERT_TRUE(game.TapButton("Game", "Pause"));
    // Confirms that the re-arm has still not landed, since the rest of the test depends on leaving
    // the game with it pending.
    ASSERT_EQ(gm.CurrentInitBlock(), nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return game.IsShowing("Pause") && !game.Screens().IsShieldOn(); }, 60));
    EXPECT_EQ(Parsed(GameData::GetGameData()).Find("currentNumIndex")->AsInt(), -1);
    ASSERT_TRUE(game.TapButton("Pause", "Home"));
    ASSERT_TRUE(game.PressPlay());
    ASSERT_NE(gm.CurrentInitBlock(), nullptr);
    // A drawn cube is at most index 5, which is 64.
    EXPECT_LE(gm.CurrentInitBlock()->Index(), 5);
    // One second is enough for a leftover 0.3 s re-arm to fire, if it had survived the restore.
    game.StepSeconds(1.0);
    EXPECT_EQ(gm.Blocks().size(), 2u);
    // The waiting cube is not in Blocks(), so a second one would not show in that count. The block
    // pool counts both kinds: two in the arena and one waiting make 3, and an extra one would make
    // 4.
    std::size_t handedOut = 0;
    for (const auto& pool : GPoolManager::I().Pools()) {
        if (pool.gameObject() == gm.BlockPrefab) handedOut = pool.SpawnedCount();
    }
    EXPECT_EQ(handedOut, 3u);
}

TEST(SavedGame, SaveAndRestoreGiveTheSameCubesScoreAndReviveCount) {
    Saved saved;
    saved.score = 123.0;
    saved.currentNumIndex = 3;
    saved.highestIndex = 9;
    saved.reviveTime = 2;
    saved.blocks = {{-1.5f, 0.5f, 6.0f, 2}, {1.2f, 0.5f, 4.0f, 5}, {0.0f, 0.5f, 8.0f, 9}};
    std::string text;
    {
        // The first game lives in its own scope and is gone before the second is built. Only the
        // saved text passes from one to the other.
        HeadlessGame game(FromText(saved.Json()));
        ASSERT_TRUE(game.PressPlay());
        ASSERT_TRUE(game.WaitUntilArmed());
        game.Shoot(-80.0f);
        ASSERT_TRUE(game.WaitUntilArmed());
        game.Shoot(120.0f);
        // Settled, and the next cube waiting.
        game.StepSeconds(3.0);
        // A waiting cube must be present when saving, so that its index is written and not -1.
        ASSERT_TRUE(game.WaitUntilArmed());
        text = Background(game);
    }
    Value doc = Parsed(text);
    // Members in the order written.
    const char* order[] = {"gameDuration", "score", "currentNumIndex", "blocks", "highestIndex", "reviveTime"};
    ASSERT_EQ(doc.Members().size(), 6u);
    // The order is part of the check, so moving a member in the saved text fails here even if
    // every value is right.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(doc.Members()[i].key, order[i]);
    EXPECT_EQ(doc.Find("gameDuration")->AsInt(-1), 0);
    EXPECT_EQ(doc.Find("reviveTime")->AsInt(), 2);

    HeadlessGame game(FromText(text));
    ASSERT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    // Expected values come from the saved text and not from the arena set up above, because the
    // two shots may have moved or merged cubes.
    const Value& blocks = *doc.Find("blocks");
    ASSERT_EQ(gm.Blocks().size(), blocks.Size());
    // Cubes are restored in the order they were saved, so the same position in both lists means
    // the same cube.
    for (std::size_t i = 0; i < blocks.Size(); ++i) {
        SCOPED_TRACE(testing::Message() << "cube " << i);
        const Value& entry = blocks.At(i);
        const Block& cube = *gm.Blocks()[i];
        engine::Vector3 p = cube.GetTransform().Position();
        engine::Vector3 r = cube.GetTransform().LocalEulerAngles();
        EXPECT_EQ(cube.Index(), entry.Find("index")->AsInt());
        EXPECT_NEAR(p.x, entry.Find("posX")->AsFloat(), 1e-3f);
        EXPECT_NEAR(p.y, entry.Find("posY")->AsFloat(), 1e-3f);
        EXPECT_NEAR(p.z, entry.Find("posZ")->AsFloat(), 1e-3f);
        // The angles are compared in degrees, with a wider tolerance than the positions.
        EXPECT_NEAR(r.x, entry.Find("rotX")->AsFloat(), 0.05f);
        EXPECT_NEAR(r.y, entry.Find("rotY")->AsFloat(), 0.05f);
        EXPECT_NEAR(r.z, entry.Find("rotZ")->AsFloat(), 0.05f);
    }
    // The score is compared exactly: it is a sum of whole numbers, which a double holds without
    // rounding.
    EXPECT_EQ(gm.Score(), doc.Find("score")->AsDouble());
    EXPECT_EQ(gm.ReviveTime(), 2);
    EXPECT_EQ(gm.HighestIndex(), doc.Find("highestIndex")->AsInt());
    ASSERT_NE(gm.CurrentInitBlock(), nullptr);
    // With a real index saved, the same waiting cube comes back and nothing is drawn.
    EXPECT_EQ(gm.CurrentInitBlock()->Index(), doc.Find("currentNumIndex")->AsInt());
}

TEST(SavedGame, SavedTextThatCannotBeUsedStartsANewGameLogsAndIsCleared) {
    const char* cases[] = {
        "{\"score\":10,",                              // does not parse
        "[1,2,3]",                                     // not an object
        "{\"score\":\"ten\"}",                         // wrong type
        "{\"score\":10,\"blocks\":{}}",                // "blocks" is not an array
        "{\"score\":10,\"blocks\":[7]}",               // a cube is not an object
        "{\"score\":10,\"blocks\":[{\"index\":\"3\"}]}",  // a member of a cube has the wrong type
        "{\"score\":10,\"reviveTime\":true}",
    };
    // Each text gets a game of its own, so what one case leaves behind cannot help the next.
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        HeadlessGame game(FromText(text));
        // The capture starts before Play because that is when the saved text is read and the
        // reason logged.
        engine::LogCapture log;
        ASSERT_TRUE(game.PressPlay());
        EXPECT_TRUE(log.Contains("[GameManager]")) << "the reason is logged";
        // The bad text is removed, so it cannot turn up again at the next Play.
        EXPECT_EQ(GameData::GetGameData(), "");
        EXPECT_EQ(game.Game().Blocks().size(), 16u) << "the premade opening of a new game";
        // Several cases hold a valid score of 10 before the bad member. A score of 0 shows that
        // nothing is taken over from a text that is refused.
        EXPECT_EQ(game.Game().Score(), 0.0);
        ASSERT_TRUE(game.WaitUntilArmed());
    }
}

// Here the text has the right shape and only single values are out of range, so the restore goes
// on and leaves out just those.
TEST(SavedGame, OutOfRangeRestoredValuesAreDroppedWithALogLine) {
    // The first cube is good. Of the others, two have an impossible index (-1 and 5000) and two
    // lie far outside the arena (posZ 900 and posX 1e30).
    std::string text =
        "{\"score\":-5,\"currentNumIndex\":-7,\"highestIndex\":-2,\"reviveTime\":-3,\"blocks\":["
        "{\"posX\":0,\"posY\":0.5,\"posZ\":4,\"rotX\":0,\"rotY\":90,\"rotZ\":0,\"index\":3},"
        "{\"posX\":1,\"posY\":0.5,\"posZ\":6,\"rotX\":0,\"rotY\":0,\"rotZ\":0,\"index\":-1},"
        "{\"posX\":1,\"posY\":0.5,\"posZ\":6,\"rotX\":0,\"rotY\":0,\"rotZ\":0,\"index\":5000},"
        "{\"posX\":0,\"posY\":0.5,\"posZ\":900,\"rotX\":0,\"rotY\":0,\"rotZ\":0,\"index\":2},"
        "{\"posX\":1e30,\"posY\":0.5,\"posZ\":2,\"rotX\":0,\"rotY\":0,\"rotZ\":0,\"index\":2}]}";
    HeadlessGame game(FromText(text));
    engine::LogCapture log;
    ASSERT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    ASSERT_EQ(gm.Blocks().size(), 1u);
    EXPECT_EQ(gm.Blocks()[0]->Index(), 3);
    EXPECT_EQ(gm.Score(), 0.0);
    EXPECT_EQ(gm.ReviveTime(), 0);
    // With the saved -2 dropped, the highest index falls back to 5.
    EXPECT_EQ(gm.HighestIndex(), 5);
    ASSERT_NE(gm.CurrentInitBlock(), nullptr);
    // The saved -7 is dropped too, and a drawn cube of at most index 5 waits instead.
    EXPECT_LE(gm.CurrentInitBlock()->Index(), 5);
    // One line for each dropped value: score, currentNumIndex, highestIndex and reviveTime make 4,
    // and the four bad cubes bring it to 8.
    EXPECT_EQ(log.Count("[GameManager]>>RestoreGame>>dropped"), 8);
    // A second of play shows that the one good cube stays and no dropped cube turns up late.
    game.StepSeconds(1.0);
    EXPECT_EQ(gm.Blocks().size(), 1u);
}

TEST(SavedGame, NothingIsSavedBeforePlayOrWithoutPoints) {
    HeadlessGame game;
    // On the home screen no game is running, so going to the background writes nothing, and coming
    // back asks for no ad either.
    EXPECT_EQ(Background(game), "");
    EXPECT_TRUE(AdsManager::I().Requests().empty());
    ASSERT_TRUE(game.PressPlay());
    // A new game has no points yet.
    EXPECT_EQ(Background(game), "");
}

}  // namespace
}  // namespace game
