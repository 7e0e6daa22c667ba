// In the running game, an ad, the background and a pop-up each hold the game's time: it runs again only
// when the last of them has let go.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/screens/StateManager.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

TEST(GamePause, TheBackgroundAndAdsKeepTheGameFrozenUntilEveryReasonHasGone) {
    HeadlessGame game;
    ASSERT_TRUE(game.PressPlay());
    AdsManager& ads = AdsManager::I();
    AdsManager::Script script;
    script.rewardAvailable = true;
    ads.SetScript(script);

    game.Harness().SetAppPaused(true);
    game.Step();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // A video that ends while the app is away resumes nothing.
    ads.ShowRewardVideo([](bool) {}, "gameFreeCoin");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    game.Harness().SetAppPaused(false);
    game.Step();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // Coming back with the pause pop-up open leaves the game paused under it.
    game.Screens().LoadPopup("Pause", true);
    game.Harness().SetAppPaused(true);
    game.Step();
    game.Harness().SetAppPaused(false);
    game.StepSeconds(0.5);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(game.DismissTopPopup());
    ASSERT_TRUE(game.StepUntil([] { return engine::Time::TimeScale() == 1.0f; }, 60));
}

}  // namespace
}  // namespace game
