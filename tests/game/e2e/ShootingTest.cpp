// Arming, aiming and shooting, through the input surface a player touches.
#include <gtest/gtest.h>


#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioSystem.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StateManager.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// Cubes of the block template handed out by the pool: in the arena, waiting, or leaving.
std::size_t BlocksHandedOut(GameManager& gm) {
    // A pool is recognised by the prefab object it was built for, so cubes count wherever they are
    // now, including ones no longer listed in Blocks().
    for (const auto& pool : GPoolManager::I().Pools()) {
        if (pool.gameObject() == gm.BlockPrefab) return pool.SpawnedCount();
    }
    // No pool for the prefab yet means that no cube has been handed out.
    return 0;
}

// Play is pressed while time is stopped on the home screen. The sixteen cubes and the waiting one
// must exist as soon as PressPlay returns, while their resting places are checked only after the
// drop.
TEST(Shooting, StartUpShowsHomeThenPlayDropsTheOpeningLayout) {
    HeadlessGame game;
    EXPECT_TRUE(game.IsShowing("Home"));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(game.Game().Blocks().empty());

    ASSERT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    ASSERT_EQ(gm.Blocks().size(), 16u);
    ASSERT_NE(gm.CurrentInitBlock(), nullptr);
    EXPECT_EQ(gm.CurrentInitBlock()->GetTransform().Position(), gm.InitPos);

    // Every cube has landed once the slowest drop (1.6 s) is over and it has settled.
    game.StepSeconds(2.5);
    ASSERT_EQ(gm.Blocks().size(), 16u);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Blocks() holds the layout row by row, four cubes to a row. Row 2, column 1 is entry
            // 2 * 4 + 1 = 9, has index 3 - 2 = 1, and rests at StartPos.x + Offset and StartPos.z
            // - 2 * Offset, so each row further down the z axis has a lower index.
            const Block& cube = *gm.Blocks()[static_cast<std::size_t>(i * 4 + j)];
            SCOPED_TRACE(testing::Message() << "row " << i << ", column " << j);
            EXPECT_EQ(cube.Index(), 3 - i);
            Vector3 p = cube.GetTransform().Position();
            EXPECT_NEAR(p.x, gm.StartPos.x + gm.Offset * static_cast<float>(j), 0.1f);
            EXPECT_NEAR(p.y, 0.5f, 0.02f);
            EXPECT_NEAR(p.z, gm.StartPos.z - gm.Offset * static_cast<float>(i), 0.1f);
        }
    }
}

// One game plays all the drags in turn, and each ends in a real shot. The cube's x depends on the
// distance dragged, not on where the finger lands: 360 to 460 is 100 pixels, so x is 1.0, and 450
// to 300 is -150 pixels, so x is -1.5.
TEST(Shooting, DraggingMovesTheWaitingCubeByOneHundredthPerPixelWithinTheLane) {
    struct Case {
        float fromX;
        float toX;
        float cubeX;
    };
    const Case cases[] = {
        {0.0f, 250.0f, 2.0f},     // 2.5 clamped to the lane's limit
        {360.0f, 460.0f, 1.0f},
        {700.0f, 380.0f, -2.0f},  // -3.2 clamped
        {450.0f, 300.0f, -1.5f},
    };
    HeadlessGame game;
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(game.WaitUntilArmed());
    engine::HeadlessHarness& h = game.Harness();
    // Every new waiting cube starts at the lane's centre.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.fromX << " -> " << c.toX);
        // Keep the pointer from before the release: the shot clears CurrentInitBlock, and the
        // checks during the drag need this same cube.
        Block* cube = game.Game().CurrentInitBlock();
        ASSERT_NE(cube, nullptr);
        h.PointerDown({c.fromX, HeadlessGame::kArenaPoint.y});
        game.Step();
        // Five equal moves with a frame after each, the last exactly on toX: 360 to 460 goes
        // through 380, 400, 420 and 440.
        for (int i = 1; i <= 5; ++i) {
            h.PointerMove({c.fromX + (c.toX - c.fromX) * static_cast<float>(i) / 5.0f, HeadlessGame::kArenaPoint.y});
            game.Step();
        }
        EXPECT_NEAR(cube->GetTransform().Position().x, c.cubeX, 1e-4f);
        // The guide follows the cube.
        EXPECT_NEAR(game.Game().Director->GetTransform().Position().x, c.cubeX, 1e-4f);
        // The release is what shoots. The cube then becomes the last entry of Blocks(), which is
        // where its lane is read.
        h.PointerUp({c.toX, HeadlessGame::kArenaPoint.y});
        game.Step();
        // The shot keeps the cube's lane.
        EXPECT_NEAR(game.Game().Blocks().back()->GetTransform().Position().x, c.cubeX, 1e-3f);
        // The next case needs a new cube that has finished growing, otherwise its drag would not
        // move anything.
        ASSERT_TRUE(game.WaitUntilArmed());
    }
}

TEST(Shooting, AShotFliesAt30AndTheNextCubeIsArmed18FramesLaterAndReadyAfterItsGrow) {
    HeadlessGame game;
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(game.WaitUntilArmed());
    GameManager& gm = game.Game();
    // The waiting cube itself becomes the shot, so this pointer stays valid for the checks after
    // the release, and the last entry of Blocks() must be the same object.
    Block* shot = gm.CurrentInitBlock();
    const int soundsBefore = AudioSystem::RequestCount("se_blockdown");

    game.Shoot();
    EXPECT_EQ(gm.CurrentInitBlock(), nullptr);
    ASSERT_EQ(gm.Blocks().back().Get(), shot);
    EXPECT_EQ(AudioSystem::RequestCount("se_blockdown"), soundsBefore + 1);
    // Launched at 30; the physics step after the release has taken a little off through the drag.
    Vector3 v = shot->Rig->Velocity();
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_NEAR(v.z, Block::kShootSpeed, 0.2f);
    EXPECT_TRUE(shot->IsShooting());
    EXPECT_FALSE(gm.Director->ActiveSelf());
    // The next cube comes from a delayed tween with this id, which must be pending from the moment
    // of the shot.
    EXPECT_TRUE(engine::Tweens::IsTweening(GameManager::kCreateInitBlockId));

    // 0.3 s of game time: the release frame and 17 more.
    game.Step(16);
    EXPECT_EQ(gm.CurrentInitBlock(), nullptr);
    game.Step();
    ASSERT_NE(gm.CurrentInitBlock(), nullptr);
    EXPECT_TRUE(gm.Director->ActiveSelf());
    EXPECT_FALSE(gm.CurrentInitBlock()->CanShoot());
    // 0.1 s delay and a 0.2 s grow.
    game.Step(17);
    EXPECT_FALSE(gm.CurrentInitBlock()->CanShoot());
    game.Step();
    EXPECT_TRUE(gm.CurrentInitBlock()->CanShoot());
}

// Input during the grow must be ignored without harming the cube: it stays the same waiting cube,
// at the lane's centre, and takes a new drag once it is ready.
TEST(Shooting, AReleaseWhileTheCubeGrowsDoesNotShootAndItCanBeDraggedOnceReady) {
    HeadlessGame game;
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(game.WaitUntilArmed());
    GameManager& gm = game.Game();
    game.Shoot();
    ASSERT_TRUE(game.StepUntil([&] { return gm.CurrentInitBlock() != nullptr; }, 30));
    Block* growing = gm.CurrentInitBlock();
    ASSERT_FALSE(growing->CanShoot());
    const std::size_t shots = gm.Blocks().size();

    // This drag ends with a release, so it would both move and shoot a ready cube. The checks
    // below cover the two effects separately.
    game.DragX(360.0f, 460.0f, 3);
    EXPECT_EQ(gm.CurrentInitBlock(), growing);
    EXPECT_EQ(gm.Blocks().size(), shots);
    EXPECT_EQ(growing->GetTransform().Position().x, 0.0f);

    ASSERT_TRUE(game.WaitUntilArmed());
    EXPECT_EQ(gm.CurrentInitBlock(), growing);
    game.Harness().PointerDown({360.0f, HeadlessGame::kArenaPoint.y});
    game.Step();
    // No release follows, so the cube is still waiting when its position is read: 100 pixels give
    // 1.0.
    game.Harness().PointerMove({460.0f, HeadlessGame::kArenaPoint.y});
    game.Step();
    EXPECT_NEAR(growing->GetTransform().Position().x, 1.0f, 1e-4f);
}

// A restart arms a waiting cube of its own. If the re-arm left over from the shot also ran, a
// second cube would be taken from the pool and the first would be lost from view.
TEST(Shooting, RestartingWhileTheReArmIsPendingLeavesExactlyOneWaitingCube) {
    HeadlessGame game;
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(game.WaitUntilArmed());
    GameManager& gm = game.Game();
    game.Shoot();
    ASSERT_TRUE(game.TapButton("Game", "Pause"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsShowing("Pause") && !game.Screens().IsShieldOn(); }, 60));
    ASSERT_EQ(gm.CurrentInitBlock(), nullptr);
    // The precondition of the whole test: the re-arm is still pending when Restart is tapped.
    ASSERT_TRUE(engine::Tweens::IsTweening(GameManager::kCreateInitBlockId));

    ASSERT_TRUE(game.TapButton("Pause", "Restart"));
    ASSERT_TRUE(game.StepUntil([&] { return game.Screens().ShowingPopups().empty(); }, 60));
    // One second is well past the 0.3 s re-arm, so a tween that survived the restart would have
    // fired by now.
    game.StepSeconds(1.0);
    ASSERT_NE(gm.CurrentInitBlock(), nullptr);
    EXPECT_EQ(gm.Blocks().size(), 16u);
    // Sixteen cubes of the layout and one waiting. The pool's count is used because an orphaned
    // cube would not show in Blocks() or CurrentInitBlock(), but would make this 18.
    EXPECT_EQ(BlocksHandedOut(gm), 17u);
}

}  // namespace
}  // namespace game
