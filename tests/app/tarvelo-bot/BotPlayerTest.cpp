// The bot in-process on the real game scene: its invariant checks hold for the moves of a fair game.
#include "app/tarvelo-bot/BotPlayer.h"

#include <gtest/gtest.h>

#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

// A cube of the waiting value right in front of the launch point: the shot merges with it in the frame the
// cube leaves the launcher, which is a merge of two equal cubes like any other.
TEST(BotPlayerTest, AShotThatMergesAsItLeavesTheLauncherIsAFairMerge) {
    HeadlessGame::SavedGame saved;
    saved.currentNumIndex = 2;
    for (float z : {-1.95f, -1.9f, -1.8f}) {
        saved.blocks = {{0.0f, 0.5f, z, 2}, {2.0f, 0.5f, 6.0f, 4}};
        HeadlessGame game(HeadlessGame::Options::From(saved));
        BotPlayer::Options options;
        options.strategy = BotStrategy::Straight;
        options.shots = 3;
        BotPlayer bot(game.Harness(), options);
        EXPECT_TRUE(bot.Play()) << "a cube at z = " << z << ": " << bot.Broken();
        EXPECT_GE(bot.Result().merges, 1) << "a cube at z = " << z;
    }
}

}  // namespace
}  // namespace game
