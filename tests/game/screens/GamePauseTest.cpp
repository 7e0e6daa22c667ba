// The game's time stands still while any reason holds it; letting go of one reason never restarts time
// another still holds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/screens/GamePause.h"
#include "game/screens/StateManager.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

struct Step {
    bool hold;
    PauseReason reason;
    float scaleAfter;
};

Step Hold(PauseReason reason, float scaleAfter) { return {true, reason, scaleAfter}; }
Step Release(PauseReason reason, float scaleAfter) { return {false, reason, scaleAfter}; }

TEST(GamePause, TimeRunsOnlyWhenNoReasonHoldsIt) {
    using R = PauseReason;
    struct Row {
        const char* what;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"a pop-up alone", {Hold(R::Popup, 0), Release(R::Popup, 1)}},
        {"an ad ends while a pop-up shows",
         {Hold(R::Popup, 0), Hold(R::Ad, 0), Release(R::Ad, 0), Release(R::Popup, 1)}},
        {"the pop-up closes while the ad is up",
         {Hold(R::Popup, 0), Hold(R::Ad, 0), Release(R::Popup, 0), Release(R::Ad, 1)}},
        {"back from the background while an ad shows",
         {Hold(R::Ad, 0), Hold(R::Background, 0), Release(R::Background, 0), Release(R::Ad, 1)}},
        {"the overlay hides under a pop-up",
         {Hold(R::StatusOverlay, 0), Hold(R::Popup, 0), Release(R::StatusOverlay, 0), Release(R::Popup, 1)}},
        {"holding twice is holding once", {Hold(R::Ad, 0), Hold(R::Ad, 0), Release(R::Ad, 1)}},
        {"letting go of what nobody holds", {Release(R::Ad, 1), Hold(R::Popup, 0), Release(R::Background, 0)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GamePause::Reset();
        ASSERT_EQ(engine::Time::TimeScale(), 1.0f);
        for (const Step& step : row.steps) {
            if (step.hold) {
                GamePause::Hold(step.reason);
            } else {
                GamePause::Release(step.reason);
            }
            EXPECT_EQ(engine::Time::TimeScale(), step.scaleAfter);
            EXPECT_EQ(GamePause::IsPaused(), step.scaleAfter == 0.0f);
        }
    }
    GamePause::Reset();
}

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
