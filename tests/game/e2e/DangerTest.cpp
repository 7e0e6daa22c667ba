// The danger warning, game over, the revive offer and the revive clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/data/GameData.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GameManager.h"
#include "game/online/FirebaseServer.h"
#include "game/screens/StateContinue.h"
#include "game/screens/StateManager.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

using Saved = HeadlessGame::SavedGame;

// 3.94 s of the warning: the 237th frame of 1/60 s reaches it.
constexpr int kWarningFrames = 237;

// One cube resting inside the danger box (x -2.5..2.5, z -4.5..-1.5 around the launch point), beside
// the waiting cube's lane.
Saved DangerArena(int reviveTime = 0) {
    Saved saved;
    saved.score = 50.0;
    saved.currentNumIndex = 0;
    saved.highestIndex = 6;
    saved.reviveTime = reviveTime;
    saved.blocks = {{1.5f, 0.5f, -2.2f, 4}, {0.0f, 0.5f, 5.0f, 3}};
    return saved;
}

// Steps until the warning has run its course and the revive offer is open.
bool RunToGameOver(HeadlessGame& game) {
    GameManager& gm = game.Game();
    return game.StepUntil([&] { return gm.IsFinish(); }, kWarningFrames + 5) &&
           game.StepUntil([&] { return game.IsShowing("Continue") && !game.Screens().IsShieldOn(); }, 60);
}

TEST(Danger, ARestingCubeInTheZoneEndsTheGameAfter394Seconds) {
    HeadlessGame game(HeadlessGame::Options::From(DangerArena()));
    ASSERT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    // The warning started on the first frame of the restored game, while the home screen was closing;
    // it runs on game time, which has just started again.
    ASSERT_TRUE(gm.IsDanger());
    const int gamesBefore = GameData::GetStartGameCount();

    game.Step(kWarningFrames - 1);
    EXPECT_FALSE(gm.IsFinish());
    EXPECT_FALSE(game.IsShowing("Continue"));
    game.Step();
    EXPECT_TRUE(gm.IsFinish());
    EXPECT_EQ(AudioSystem::RequestCount("eff_common_btn_01"), 8);
    EXPECT_EQ(GameData::GetStartGameCount(), gamesBefore + 1);
    EXPECT_EQ(GameData::GetGameData(), "");
    ASSERT_FALSE(FirebaseServer::I().PostsMade().empty());
    EXPECT_EQ(FirebaseServer::I().PostsMade().back(), 6);

    game.StepSeconds(0.5);
    EXPECT_TRUE(game.IsShowing("Continue"));
    // Going to the background now saves nothing: the ended game cannot come back.
    game.Harness().SetAppPaused(true);
    game.Step();
    EXPECT_EQ(GameData::GetGameData(), "");
}

TEST(Danger, PushingTheCubeOutCancelsTheWarningAndTheMarkerCalmsDown) {
    Saved saved = DangerArena();
    saved.blocks = {{1.5f, 0.5f, -1.9f, 4}};
    HeadlessGame game(HeadlessGame::Options::From(saved));
    ASSERT_TRUE(game.PressPlay());
    GameManager& gm = game.Game();
    ASSERT_TRUE(game.StepUntil([&] { return gm.IsDanger(); }, 3));
    ASSERT_TRUE(game.WaitUntilArmed());
    game.StepSeconds(0.5);
    ASSERT_NE(gm.SpriteWarning->GetColor(), gm.WarningNormal);

    // The shot from x = 1.5 knocks it down the lane.
    game.Shoot(150.0f);
    ASSERT_TRUE(game.StepUntil([&] { return !gm.IsDanger(); }, 60));
    game.StepSeconds(0.2);
    EXPECT_EQ(gm.SpriteWarning->GetColor(), gm.WarningNormal);
    game.StepSeconds(5.0);
    EXPECT_FALSE(gm.IsFinish());
    EXPECT_FALSE(game.IsShowing("Continue"));
}

TEST(Danger, TheReviveOfferClimbsThePriceLadderWithEveryReviveOfTheGame) {
    struct Case {
        int reviveTime;
        int price;
        bool firstLayout;
    };
    for (const Case c : {Case{0, 100, true}, Case{1, 200, true}, Case{2, 500, true}, Case{3, 1000, false},
                         Case{7, 1000, false}}) {
        SCOPED_TRACE(testing::Message() << c.reviveTime << " revives used");
        HeadlessGame game(HeadlessGame::Options::From(DangerArena(c.reviveTime)));
        ASSERT_TRUE(game.PressPlay());
        ASSERT_TRUE(RunToGameOver(game));
        StateContinue& offer = *game.Screens().StateContinue;
        EXPECT_EQ(offer.Price(), c.price);
        EXPECT_EQ(offer.Part01->ActiveSelf(), c.firstLayout);
        EXPECT_EQ(offer.Part02->ActiveSelf(), !c.firstLayout);
        EXPECT_EQ((c.firstLayout ? offer.Price01 : offer.Price02)->GetText(), std::to_string(c.price));
    }
}

TEST(Danger, ACoinReviveClearsTheCubesNearTheLaunchLineOneEveryTenthOfASecond) {
    Saved saved = DangerArena();
    // Five cubes below z = -1, one just beyond it and one far down the lane.
    saved.blocks = {{-2.0f, 0.5f, -4.0f, 1}, {-0.8f, 0.5f, -4.0f, 2}, {0.4f, 0.5f, -4.2f, 3},
                    {1.6f, 0.5f, -4.0f, 1},  {1.5f, 0.5f, -2.2f, 2},  {-1.5f, 0.5f, -0.8f, 4},
                    {0.0f, 0.5f, 5.0f, 5}};
    HeadlessGame game(HeadlessGame::Options::From(saved));
    GameData::SetGem(150);
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(RunToGameOver(game));
    GameManager& gm = game.Game();
    ASSERT_EQ(gm.Blocks().size(), 7u);

    ASSERT_TRUE(game.TapButton("Continue", "CoinContinue"));
    EXPECT_EQ(GameData::GetGem(), 50);
    ASSERT_TRUE(game.StepUntil([&] { return gm.Blocks().size() < 7u; }, 120));
    EXPECT_EQ(gm.ReviveTime(), 1);
    EXPECT_FALSE(gm.IsFinish());
    // Each cube leaves the arena list at once and explodes after 0.1 s × its place in the line.
    EXPECT_EQ(gm.Blocks().size(), 2u);
    std::vector<int> left;
    for (int frame = 0; frame < 40; ++frame) {
        int active = 0;
        for (auto* block : game.Harness().GetEngine().GetWorld().FindObjectsOfType<Block>()) {
            if (block == gm.CurrentInitBlock()) continue;
            active += block->GetTransform().Position().z < -1.0f ? 1 : 0;
        }
        left.push_back(active);
        game.Step();
    }
    // The first went at once; one more every 6 frames (0.1 s) after it.
    EXPECT_EQ(left[0], 4);
    EXPECT_EQ(left[7], 3);
    EXPECT_EQ(left[13], 2);
    EXPECT_EQ(left[19], 1);
    EXPECT_EQ(left[25], 0);
    EXPECT_EQ(gm.Blocks()[0]->Index(), 4);
}

TEST(Danger, AVideoReviveNeedsAVideoAndCountsIt) {
    HeadlessGame game(HeadlessGame::Options::From(DangerArena()));
    ASSERT_TRUE(game.PressPlay());
    ASSERT_TRUE(RunToGameOver(game));
    AdsManager& ads = AdsManager::I();
    EXPECT_FALSE(game.Screens().StateContinue->Reward->IsInteractable());

    AdsManager::Script script;
    script.rewardAvailable = true;
    ads.SetScript(script);
    game.Step();
    ASSERT_TRUE(game.Screens().StateContinue->Reward->IsInteractable());
    ASSERT_TRUE(game.TapButton("Continue", "Reward"));
    ASSERT_TRUE(game.StepUntil([&] { return game.Game().ReviveTime() == 1; }, 120));
    EXPECT_FALSE(game.Game().IsFinish());
    EXPECT_EQ(ads.GetRewardAdsViewNumber(), 1);
    ASSERT_FALSE(ads.Requests().empty());
    EXPECT_EQ(ads.Requests().back().reason, "playOn");
}

}  // namespace
}  // namespace game
