// The spawn window: it moves once the game's highest cube reaches index 14, and the removal pop-up
// blows away the cubes below it.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/render/TextLabel3D.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/BlockUI3D.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StateManager.h"
#include "game/screens/StateTerminate.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

using Saved = HeadlessGame::SavedGame;

// Plays saved games whose highest cube is at or near the point where the spawn window moves, and
// checks the window's limits, the cubes left and the explosions. In play, the merge leads through
// the rating and the compliment to the removal pop-up, and the cubes go only on its confirmation.
// On a restore, the window has moved and the small cubes are gone as soon as play starts. Cubes
// below the bottom limit are removed, and the top limit itself is never drawn.
std::size_t Explosions(GameManager& gm) {
    for (const auto& pool : GPoolManager::I().Pools()) {
        // Explosions already returned to the pool are included, so the count does not fall when
        // one finishes.
        if (pool.gameObject() == gm.CannonBallExplose) return pool.SpawnedCount() + pool.FreeCount();
    }
    return 0;
}

int CountIndex(GameManager& gm, int index) {
    int n = 0;
    // The condition covers the null check and the comparison together, so an empty entry adds 0.
    for (const auto& block : gm.Blocks()) n += block && block->Index() == index ? 1 : 0;
    return n;
}

bool WaitForPopup(HeadlessGame& game, const char* name) {
    // A pop-up counts as ready only when the shield is off too, so the button taps that follow
    // come after that.
    return game.StepUntil([&] { return game.IsShowing(name) && !game.Screens().IsShieldOn(); }, 120);
}

TEST(Window, ReachingIndex14MovesTheWindowAndConfirmingTheRemovalExplodesTheTwos) {
    Saved saved;
    saved.score = 1000.0;
    saved.currentNumIndex = 13;
    saved.highestIndex = 13;
    // The 13 straight ahead is the merge target. The two cubes of index 0 will fall below the new
    // window, and the cube of index 1 sits exactly on its bottom limit.
    saved.blocks = {{0.0f, 0.5f, 3.0f, 13}, {-2.0f, 0.5f, 7.0f, 0}, {2.0f, 0.5f, 7.0f, 0}, {-2.0f, 0.5f, 5.5f, 1}};
    HeadlessGame game(HeadlessGame::Options::From(saved));
    ASSERT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    BlockIndexController& window = BlockIndexController::I();
    EXPECT_EQ(window.BotLimit(), 0);
    ASSERT_TRUE(game.WaitUntilArmed());
    game.Shoot();
    ASSERT_TRUE(game.StepUntil([&] { return CountIndex(gm, 14) == 1; }, 60));
    // Nothing moves until the compliment closes.
    EXPECT_EQ(window.BotLimit(), 0);

    ASSERT_TRUE(WaitForPopup(game, "Rating"));
    ASSERT_TRUE(game.TapButton("Rating", "Later"));
    ASSERT_TRUE(WaitForPopup(game, "Compliment"));
    ASSERT_TRUE(game.TapButton("Compliment", "NoThanks"));
    ASSERT_TRUE(WaitForPopup(game, "Terminate"));
    EXPECT_EQ(window.BotLimit(), 1);
    EXPECT_EQ(window.TopLimit(), 7);
    EXPECT_EQ(window.IndexToRemoveSmallBlock(), 15);
    StateTerminate& removal = static_cast<StateTerminate&>(*game.Screens().FindPopupByName("Terminate"));
    // A cube of index n shows 2 to the power n + 1. Gray shows index 0, the value leaving the
    // window; red shows index 6, or 128, the highest value the new window can draw, as the top
    // limit of 7 is exclusive.
    EXPECT_EQ(removal.GrayBlock->txtNumbers[0]->GetText(), "2");
    EXPECT_EQ(removal.RedBlock->txtNumbers[0]->GetText(), "128");
    // Until the player confirms, the small cubes stay; the back key cannot dismiss the pop-up.
    EXPECT_EQ(CountIndex(gm, 0), 2);
    game.Harness().PressKey(engine::KeyCode::Escape);
    game.StepSeconds(0.5);
    EXPECT_TRUE(game.IsShowing("Terminate"));

    // Taken just before the confirmation, so that the difference counts only the explosions it
    // causes: one for each removed cube.
    const std::size_t explosionsBefore = Explosions(gm);
    ASSERT_TRUE(game.TapButton("Terminate", "Continue"));
    EXPECT_EQ(CountIndex(gm, 0), 0);
    // The limit is inclusive: index 1 equals BotLimit and stays.
    EXPECT_EQ(CountIndex(gm, 1), 1);
    EXPECT_EQ(CountIndex(gm, 14), 1);
    EXPECT_EQ(Explosions(gm), explosionsBefore + 2);
    ASSERT_TRUE(game.StepUntil([&] { return game.Screens().ShowingPopups().empty(); }, 60));
    ASSERT_TRUE(game.WaitUntilArmed());
    EXPECT_GE(gm.CurrentInitBlock()->Index(), 1);
    EXPECT_LE(gm.CurrentInitBlock()->Index(), 6);
}

// No pop-up is confirmed here: everything is checked straight after PressPlay. With the bottom
// limit at 3, the cubes of index 0, 1 and 2 go with one explosion each, and those of index 3 and
// 16 stay in their saved order.
TEST(Window, ARestoredHighestOf16MovesTheWindowAndRemovesTheRestoredSmallCubes) {
    Saved saved;
    saved.score = 5000.0;
    saved.currentNumIndex = 1;
    saved.highestIndex = 16;
    saved.blocks = {{-2.0f, 0.5f, 7.0f, 0}, {-0.7f, 0.5f, 7.0f, 1}, {0.7f, 0.5f, 7.0f, 2},
                    {2.0f, 0.5f, 7.0f, 3},  {0.0f, 0.5f, 4.0f, 16}};
    HeadlessGame game(HeadlessGame::Options::From(saved));
    ASSERT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    BlockIndexController& window = BlockIndexController::I();
    EXPECT_EQ(window.BotLimit(), 3);
    EXPECT_EQ(window.TopLimit(), 9);
    EXPECT_EQ(window.IndexToRemoveSmallBlock(), 17);
    ASSERT_EQ(gm.Blocks().size(), 2u);
    EXPECT_EQ(gm.Blocks()[0]->Index(), 3);
    EXPECT_EQ(gm.Blocks()[1]->Index(), 16);
    EXPECT_EQ(Explosions(gm), 3u);
    // The saved waiting cube lies below the window: a value is drawn from 3..8 instead.
    ASSERT_NE(gm.CurrentInitBlock(), nullptr);
    EXPECT_GE(gm.CurrentInitBlock()->Index(), 3);
    EXPECT_LE(gm.CurrentInitBlock()->Index(), 8);
}

}  // namespace
}  // namespace game
