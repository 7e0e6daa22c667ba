#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/GameEventLog.h"
#include "game/data/SaveGameManager.h"
#include "game/scenes/GameScene.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

// The ads stand-in inside the real game scene, where the scene has registered it and the save files
// have handed it its record.
TEST(AdsManager, AnUnavailableInterstitialIsRefusedAtOnceAndReArmsTheSessionFlag) {
    HeadlessGame game;
    ASSERT_TRUE(game.PressPlay());
    AdsManager& ads = AdsManager::I();
    // Both start values are the opposite of what is expected, so the checks below prove that the
    // call changed them.
    GameEventLog::sessionFlag = false;
    int answers = 0;
    bool result = true;
    ads.ShowInterstitial([&](bool shown) {
        ++answers;
        result = shown;
    }, "PauseClose", false, "LOADING...");
    // No frame has been stepped, so the answer came from within the call.
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(GameEventLog::sessionFlag);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    AdsManager::Script script;
    script.interstitialAvailable = true;
    ads.SetScript(script);
    ads.ShowInterstitial([&](bool shown) {
        ++answers;
        result = shown;
    }, "PauseClose", false, "LOADING...");
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(result);
    // The refused request is recorded as well, which puts the shown one at index 1.
    ASSERT_EQ(ads.Requests().size(), 2u);
    EXPECT_TRUE(ads.Requests()[1].shown);
}

TEST(AdsManager, RewardedVideosAreCountedOnlyWhenRewardedAndTimeStaysStoppedUnderAPopup) {
    HeadlessGame game;
    AdsManager& ads = AdsManager::I();
    AdsManager::Script script;
    script.rewardAvailable = true;
    script.rewardGranted = false;
    ads.SetScript(script);
    int calls = 0;
    ads.ShowRewardVideo([&](bool) { ++calls; }, "homeFreeCoin");
    EXPECT_EQ(ads.GetRewardAdsViewNumber(), 0);
    script.rewardGranted = true;
    ads.SetScript(script);
    ads.ShowRewardVideo([&](bool) { ++calls; }, "homeFreeCoin");
    // Both videos answered their callback, but just the second, with its reward granted, raised
    // the count.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ads.GetRewardAdsViewNumber(), 1);
    EXPECT_TRUE(ads.DataChanged());
    // The home screen is showing: the game stays frozen.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(ads.GetData().Dump(), "{\"RewardAdsViewed\":1}");
}

// The game loads the save files as it wakes, so the scene must have registered the ads record by then.
TEST(AdsManager, TheRecordSavedUnderOneGameSceneIsReadBackByTheNext) {
    HeadlessGame game;
    AdsManager::I().OnRewardAdsViewed(true);
    AdsManager::I().OnRewardAdsViewed(true);
    SaveGameManager::I().Save(true, false, false);
    engine::Engine::Current().Scenes().LoadScene(kGameSceneBuildIndex);
    game.Step();
    EXPECT_EQ(AdsManager::I().GetRewardAdsViewNumber(), 2);
}

}  // namespace
}  // namespace game
