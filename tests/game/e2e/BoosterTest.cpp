// Boosters: the rainbow (gold) and boom (black) cubes, armed through the in-game buttons and shot.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "game/analytics/TrackingManager.h"
#include "game/data/GameData.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/GameManager.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

using Saved = HeadlessGame::SavedGame;

// Gives each test its own headless game with three boosters of both kinds. Start has to run first,
// since gm(), Tap and ShootAndSettle go through the game it creates.
class BoosterTest : public testing::Test {
protected:
    void Start(const Saved& saved) {
        game = std::make_unique<HeadlessGame>(HeadlessGame::Options::From(saved));
        GameData::SetBoosterRainbow(3);
        GameData::SetBoosterBoom(3);
        ASSERT_TRUE(game->PressPlay());
        ASSERT_TRUE(game->WaitUntilArmed());
    }
    GameManager& gm() { return game->Game(); }
    // Runs one frame after the tap, before the test looks at the waiting cube.
    void Tap(const char* button) {
        ASSERT_TRUE(game->TapButton("Game", button));
        game->Step();
    }
    // Shoots the waiting cube and lets the arena settle.
    void ShootAndSettle(double seconds = 1.5) {
        game->Shoot();
        game->StepSeconds(seconds);
    }

    std::unique_ptr<HeadlessGame> game;
};

TEST_F(BoosterTest, AGoldTwoAgainstA512Gives1024AndScoresIt) {
    Saved saved;
    saved.score = 100.0;
    saved.currentNumIndex = 0;
    saved.highestIndex = 12;
    // The fourth number is the index; a cube shows 2 << index, so 8 stands for 512.
    saved.blocks = {{0.0f, 0.5f, 3.0f, 8}};
    Start(saved);
    Tap("Rainbow");
    ASSERT_TRUE(gm().CurrentInitBlock()->IsGold());
    // Arming may leave the cube unable to fly for a moment, so the shot waits up to 30 frames for
    // it.
    ASSERT_TRUE(game->StepUntil([&] { return gm().CurrentInitBlock()->CanShoot(); }, 30));

    ShootAndSettle();
    ASSERT_EQ(gm().Blocks().size(), 1u);
    // The gold cube takes the value of the cube it hits: 8 becomes 9, and 2 << 9 = 1024 is added
    // to the score. Its own index 0 plays no part.
    EXPECT_EQ(gm().Blocks()[0]->Index(), 9);
    EXPECT_FALSE(gm().Blocks()[0]->IsGold());
    EXPECT_EQ(gm().Score(), 100.0 + 1024.0);
    // Arming alone spends nothing, as the last test shows; the count falls from 3 to 2 through the
    // shot.
    EXPECT_EQ(GameData::GetBoosterRainbow(), 2);
    EXPECT_EQ(TrackingManager::I().CountOf("UseGoldBooster"), 1);
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("useGoldHint", 0), 1);
}

TEST_F(BoosterTest, ABlackCubeAgainstA64ScoresItAndRemovesBoth) {
    Saved saved;
    saved.score = 100.0;
    saved.currentNumIndex = 2;
    saved.highestIndex = 12;
    // Index 5 is 2 << 5 = 64, the target. The second cube stands off to the side and must survive,
    // which shows that the blast takes just the cube that was hit.
    saved.blocks = {{0.0f, 0.5f, 3.0f, 5}, {2.0f, 0.5f, 6.0f, 3}};
    Start(saved);
    Tap("Boom");
    ASSERT_TRUE(gm().CurrentInitBlock()->IsBlack());
    ASSERT_TRUE(game->StepUntil([&] { return gm().CurrentInitBlock()->CanShoot(); }, 30));

    ShootAndSettle();
    ASSERT_EQ(gm().Blocks().size(), 1u);
    EXPECT_EQ(gm().Blocks()[0]->Index(), 3);
    // Adds the value of the cube hit, not a doubled one as in a merge, and nothing for the index 2
    // under the black cube.
    EXPECT_EQ(gm().Score(), 100.0 + 64.0);
    EXPECT_EQ(GameData::GetBoosterBoom(), 2);
    EXPECT_EQ(TrackingManager::I().CountOf("UseBlackBooster"), 1);
}

TEST_F(BoosterTest, BlackAgainstGoldDoesNothingAndTheRestingBlackTakesTheNextPlainCube) {
    // Waiting cubes of index 0 (2), then 1 (4), then 2 (8): no two plain values alike.
    std::vector<float> draws{1.0f, 0.7f, 0.5f};
    std::size_t next = 0;
    Saved saved;
    saved.score = 100.0;
    saved.currentNumIndex = 3;
    saved.highestIndex = 12;
    Start(saved);
    // Set after Start, so the cube already waiting keeps its saved index 3 and the draws serve the
    // cubes that follow. The remainder wraps around, so extra draws stay within the list.
    BlockIndexController::I().SetValueSource([&] { return draws[next++ % draws.size()]; });

    Tap("Rainbow");
    ShootAndSettle();  // flies to the far wall and rests there, gold
    ASSERT_TRUE(game->WaitUntilArmed());
    Tap("Boom");
    ASSERT_TRUE(game->WaitUntilArmed());
    ShootAndSettle();
    // The list keeps the order of the shots: gold first, then black.
    ASSERT_EQ(gm().Blocks().size(), 2u);
    EXPECT_TRUE(gm().Blocks()[0]->IsGold());
    EXPECT_TRUE(gm().Blocks()[1]->IsBlack());
    EXPECT_EQ(gm().Score(), 100.0);

    ASSERT_TRUE(game->WaitUntilArmed());
    // Read before the shot, because afterwards the cube is destroyed and another one waits in its
    // place.
    const int plain = gm().CurrentInitBlock()->Index();
    ShootAndSettle();
    // The black cube blew up the plain one and itself; the gold one stays.
    ASSERT_EQ(gm().Blocks().size(), 1u);
    EXPECT_TRUE(gm().Blocks()[0]->IsGold());
    // The plain cube's own value is scored: an index of 1 would add 2 << 1 = 4 and give 104.
    EXPECT_EQ(gm().Score(), 100.0 + static_cast<double>(2 << plain));
    // The source refers to the locals draws and next, while the game belongs to the fixture and
    // outlives them, so it is taken out before they end.
    BlockIndexController::I().SetValueSource(nullptr);
}

// Tapping the other booster's button moves the cube straight to that kind; tapping the same button
// again makes it plain.
TEST_F(BoosterTest, ArmingSwitchesAndDisarmsWithoutSpendingBoosters) {
    Saved saved;
    saved.currentNumIndex = 2;
    Start(saved);
    Tap("Rainbow");
    Tap("Boom");
    // Taken once and used throughout, since arming changes the waiting cube in place.
    Block* cube = gm().CurrentInitBlock();
    EXPECT_TRUE(cube->IsBlack());
    EXPECT_FALSE(cube->IsGold());
    EXPECT_TRUE(cube->BlackPart->ActiveSelf());

    Tap("Boom");
    EXPECT_FALSE(cube->IsBlack());
    Tap("Rainbow");
    EXPECT_TRUE(cube->IsGold());
    Tap("Rainbow");
    EXPECT_FALSE(cube->IsGold());
    // The flags are checked right after the tap, but the gold and black parts get half a second to
    // disappear.
    game->StepSeconds(0.5);
    EXPECT_FALSE(cube->GoldPart->ActiveSelf());
    EXPECT_FALSE(cube->BlackPart->ActiveSelf());
    // Arming leaves the index alone, so the disarmed cube is again the one that was saved.
    EXPECT_EQ(cube->Index(), 2);
    EXPECT_EQ(GameData::GetBoosterRainbow(), 3);
    EXPECT_EQ(GameData::GetBoosterBoom(), 3);
}

}  // namespace
}  // namespace game
