// Pop-ups hold the game: physics and game-time delays stand still under them and go on afterwards.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StateManager.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

TEST(Freeze, APopupStopsTheFlyingCubeAndTheReArmUntilItCloses) {
    HeadlessGame game;
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(game.WaitUntilArmed());
    GameManager& gm = game.Game();
    game.Shoot(-150.0f);  // down the left of the lane, clear of the opening layout
    // The cube just shot is the last in the arena list. The pointer is kept so that the same cube
    // can be compared before, during and after the pause.
    Block* shot = gm.Blocks().back().Get();
    ASSERT_TRUE(game.TapButton("Game", "Pause"));
    ASSERT_TRUE(game.StepUntil([&] { return engine::Time::TimeScale() == 0.0f; }, 5));
    const engine::Vector3 held = shot->GetTransform().Position();
    // An unchanged position could also mean a cube at rest, so the physics step count is held as
    // well to show that no step ran.
    const int stepsHeld = game.Harness().GetEngine().GetService<engine::physics::PhysicsWorld>()->StepCount();

    // Two seconds is far longer than the 0.3 s re-arm, which would have landed by now if it ran on
    // real time.
    game.StepSeconds(2.0);
    game.Harness().PressKey(engine::KeyCode::Escape);
    game.StepSeconds(0.5);
    EXPECT_TRUE(game.IsShowing("Pause")) << "the back key does not close the pause pop-up";
    EXPECT_EQ(shot->GetTransform().Position(), held);
    EXPECT_EQ(game.Harness().GetEngine().GetService<engine::physics::PhysicsWorld>()->StepCount(), stepsHeld);
    EXPECT_EQ(gm.CurrentInitBlock(), nullptr) << "the 0.3 s re-arm runs on game time";

    ASSERT_TRUE(game.TapButton("Pause", "Resume"));
    ASSERT_TRUE(game.StepUntil([&] { return engine::Time::TimeScale() == 1.0f; }, 60));
    // 18 frames of 1/60 s are the whole 0.3 s delay, so the pending re-arm has to carry on after
    // the pause.
    ASSERT_TRUE(game.StepUntil([&] { return gm.CurrentInitBlock() != nullptr; }, 18));
    EXPECT_GT(shot->GetTransform().Position().z, held.z);
}

}  // namespace
}  // namespace game
