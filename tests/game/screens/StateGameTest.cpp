#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/VibrateManager.h"
#include "game/data/GameData.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GPoolManager.h"
#include "game/scenes/screens/FlyingCoin.h"
#include "game/screens/StateRating.h"
#include "tests/game/screens/ScreensFixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A saved game in progress with no cubes and the given points.
std::string SavedGame(const std::string& score) {
    // The score goes in without quotes, so it must be the text of a JSON number. "64" yields
    // "score":64, the very piece the pause test looks for in the stored game.
    return R"({"gameDuration":0,"score":)" + score +
           R"(,"currentNumIndex":-1,"blocks":[],"highestIndex":5,"reviveTime":0})";
}

// Finds the pool by the address of its prefab and returns how many coins it has out. No such pool
// also gives 0, so a result of 0 does not prove that the pool exists.
std::size_t FlyingCoinsOut() {
    for (const GPoolManager::ObjectPool& pool : GPoolManager::I().Pools()) {
        if (pool.gameObject() == &FlyingCoinPrefab()) return pool.SpawnedCount();
    }
    return 0;
}

class StateGameTest : public ScreensTest {
protected:
    // Play from the home screen, as the player does, once its opening (and the shield) is over.
    void PressPlay() {
        // StartUp must have run, as it is what opens Home. A tap before the entry has ended would
        // land on the shield and not on Play.
        StepSeconds(Popup("Home")->durationIn);
        TapOn("Home", "Play");
    }
};

// The label must stay at 0 while Home closes, pass through values in between, and stop exactly on
// the saved score.
TEST_F(StateGameTest, ScoreCountsUpToTheRestoredScoreOnceHomeHasClosed) {
    struct Row {
        const char* score;
        const char* text;
    };
    // Four digits carry no separator, seven digits do, and 12,345,678,901 is cut to whole
    // billions, "12B".
    const Row rows[] = {{"8192", "8192"}, {"1234567", "1,234,567"}, {"12345678901", "12B"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.score);
        FreshScene();
        StartUp();
        // The save must be stored before Play is tapped, because starting play is what restores
        // it.
        GameData::SaveGame(SavedGame(row.score));
        PressPlay();
        // Home's exit holds the time scale at 0 for 0.4 s; the count runs on game time.
        StepSeconds(0.3);
        EXPECT_EQ(TextOf(Hud().Score), "0");
        // 0.55 s after the tap, about 0.15 s of game time has run, so the count is neither at its
        // start nor at its end.
        StepSeconds(0.25);
        EXPECT_NE(TextOf(Hud().Score), row.text);
        EXPECT_NE(TextOf(Hud().Score), "0");
        // At 0.85 s, about 0.45 s of game time has run and the count is over.
        StepSeconds(0.3);
        EXPECT_EQ(TextOf(Hud().Score), row.text);
        // The shortened label hides digits, so the number behind it is compared as well. The
        // largest row does not fit in 32 bits but is exact as a double.
        EXPECT_EQ(Hud().CurrentDisplayScore(), std::stod(row.score));
    }
}

TEST_F(StateGameTest, BestIsHiddenAtZeroAndShownWithItsNumberOtherwise) {
    StartUp();
    PressPlay();
    // The new data directory holds no highest score yet, so the label starts hidden.
    EXPECT_FALSE(Shown(&Hud().Best->GetSceneObject()));

    GameData::SetHighestScore(1234567.0);
    GameManager::I().StartNewGame();
    EXPECT_TRUE(Shown(&Hud().Best->GetSceneObject()));
    EXPECT_EQ(TextOf(Hud().Best), "BEST: 1,234,567");
}

TEST_F(StateGameTest, RankAndBoosterCounts) {
    StartUp();
    // Only the negative rank gives the placeholder; 0 is shown as a rank like 12.
    for (auto [rank, text] : {std::pair{-1, "..."}, std::pair{0, "#0"}, std::pair{12, "#12"}}) {
        Hud().UpdateRank(rank);
        EXPECT_EQ(TextOf(Hud().Rank), text);
    }
    // A negative count is treated like 0: the plus sign replaces the number. The number's text is
    // compared only for 3, where it is visible.
    for (int count : {0, -2, 3}) {
        GameData::SetBoosterBoom(count);
        GameData::SetBoosterRainbow(count);
        Hud().UpdateBoosterQuantity();
        const bool hasAny = count > 0;
        EXPECT_EQ(Shown(&Hud().BoomQuantity->GetSceneObject()), hasAny);
        EXPECT_EQ(Shown(Hud().BoomPlus.Get()), !hasAny);
        EXPECT_EQ(Shown(&Hud().RainbowQuantity->GetSceneObject()), hasAny);
        EXPECT_EQ(Shown(Hud().RainbowPlus.Get()), !hasAny);
        if (hasAny) {
            EXPECT_EQ(TextOf(Hud().BoomQuantity), std::to_string(count));
        }
    }
}

TEST_F(StateGameTest, CoinBurstLaunchesOneCoinPerTenUpToFifteen) {
    StartAndCloseHome();
    int total = GameData::GetGem();
    int haptics = 0;
    // One coin flies for each full ten, at most 15: 9 gives 0, 100 gives 10, and 500 would give 50
    // but is held at 15.
    for (auto [volume, coins] : {std::pair{9, 0}, std::pair{100, 10}, std::pair{500, 15}}) {
        SCOPED_TRACE(volume);
        // Cleared for each row, so that the count below covers one burst. The sound is asked for
        // once per burst, even when no coin flies.
        AudioSystem::ClearRequests();
        Hud().IncreaseGem(volume);
        total += volume;
        // The balance is credited at once; the coins in flight are only for show.
        EXPECT_EQ(GameData::GetGem(), total);
        // By 0.15 s the whole burst is out and no coin has gone back to its pool yet.
        StepSeconds(0.15);
        EXPECT_EQ(FlyingCoinsOut(), static_cast<std::size_t>(coins));
        EXPECT_EQ(AudioSystem::RequestCount("coin_get"), 1);
        StepSeconds(1.6);
        EXPECT_EQ(FlyingCoinsOut(), 0u);
        // The haptic count is not cleared between rows, so it is compared with a running sum: 0,
        // then 10, then 25.
        haptics += coins;
        EXPECT_EQ(VibrateManager::I().Count(HapticTypes::LightImpact), haptics);
        EXPECT_EQ(TextOf(Hud().CoinValue), std::to_string(total));
    }
}

TEST_F(StateGameTest, CoinCountWaitsUnderAPopup) {
    StartAndCloseHome();
    GameData::SetGem(40);
    // Sets the label to 40 first, so that a change during the pop-up would be noticed.
    Hud().UpdateCoinQuanlityText();
    Manager().LoadPopup("Pause", true);
    Hud().IncreaseGem(100);
    // Three seconds would be ample for a burst, but the open pop-up holds the time scale at 0, so
    // the launch itself waits.
    StepSeconds(3.0);
    EXPECT_EQ(TextOf(Hud().CoinValue), "40");
    EXPECT_EQ(FlyingCoinsOut(), 0u);
    Manager().ExitPopUp();
    // 0.4 s for the pop-up's exit, then 1.6 s for the burst that was held back. The label ends at
    // 40 + 100.
    StepSeconds(0.4 + 1.6);
    EXPECT_EQ(TextOf(Hud().CoinValue), "140");
}

TEST_F(StateGameTest, BoosterButtonsArmSwitchAndDisarmWithoutSpending) {
    StartUp();
    PressPlay();
    // Gives Home time to close, so that the taps reach the play screen and a block is waiting.
    StepSeconds(1.0);
    Block* waiting = GameManager::I().CurrentInitBlock();
    ASSERT_NE(waiting, nullptr);
    const int booms = GameData::GetBoosterBoom();
    const int rainbows = GameData::GetBoosterRainbow();
    // With none left, a button opens its shop instead of arming the block, so both counts must be
    // above zero.
    ASSERT_GT(booms, 0);
    ASSERT_GT(rainbows, 0);

    TapOn("Game", "Rainbow");
    EXPECT_TRUE(waiting->IsGold());
    EXPECT_TRUE(Shown(Hud().TutParent.Get()));
    EXPECT_TRUE(Shown(Hud().TutRainbowPart.Get()));
    EXPECT_TRUE(Shown(Hud().RainbowCamera.Get()));

    // Switches straight from one booster to the other. The block must drop the gold state when it
    // turns black, and the overlay part and camera must change with it.
    TapOn("Game", "Boom");
    EXPECT_TRUE(waiting->IsBlack());
    EXPECT_FALSE(waiting->IsGold());
    EXPECT_TRUE(Shown(Hud().TutBoomPart.Get()));
    EXPECT_FALSE(Shown(Hud().TutRainbowPart.Get()));
    EXPECT_FALSE(Shown(Hud().RainbowCamera.Get()));
    EXPECT_TRUE(Shown(Hud().BoomCamera.Get()));

    // A second tap on the armed booster disarms it. The block changes back at once, while the
    // overlay needs up to 0.35 s to go.
    TapOn("Game", "Boom");
    EXPECT_FALSE(waiting->IsBlack());
    StepSeconds(0.35);
    EXPECT_FALSE(Shown(Hud().TutParent.Get()));
    EXPECT_FALSE(Shown(Hud().BoomCamera.Get()));
    EXPECT_EQ(GameData::GetBoosterBoom(), booms);
    EXPECT_EQ(GameData::GetBoosterRainbow(), rainbows);
    EXPECT_THAT(Showing(), IsEmpty());
}

TEST_F(StateGameTest, OverlayCloseButtonDisarms) {
    StartUp();
    PressPlay();
    StepSeconds(1.0);
    Block* waiting = GameManager::I().CurrentInitBlock();
    ASSERT_NE(waiting, nullptr);
    Hud().OnGoldBlockClick();
    ASSERT_TRUE(waiting->IsGold());
    // The overlay has to finish opening before its close button is tapped.
    StepSeconds(0.35);
    TapOn("Game", "TutClose");
    EXPECT_FALSE(waiting->IsGold());
    StepSeconds(0.35);
    EXPECT_FALSE(Shown(Hud().TutParent.Get()));
}

TEST_F(StateGameTest, ABoosterButtonWithNoneLeftOpensItsShop) {
    StartAndCloseHome();
    GameData::SetBoosterRainbow(0);
    GameData::SetBoosterBoom(0);
    Hud().OnGoldBlockClick();
    EXPECT_THAT(Showing(), ElementsAre("ShopRainbow"));
    // Called directly because the first shop now lies over the play screen. The second shop is
    // stacked on top of the first and does not replace it.
    Hud().OnBlackBlockClick();
    EXPECT_THAT(Showing(), ElementsAre("ShopRainbow", "ShopBoom"));
}

TEST_F(StateGameTest, PauseOpensThePausePopupAndSavesTheGame) {
    StartUp();
    GameData::SaveGame(SavedGame("64"));
    PressPlay();
    StepSeconds(1.0);
    // Overwrites the stored game after it was restored, so the score found below must come from
    // the save that Pause makes.
    GameData::SaveGame("");
    TapOn("Game", "Pause");
    EXPECT_THAT(Showing(), ElementsAre("Pause"));
    EXPECT_NE(GameData::GetGameData().find("\"score\":64"), std::string::npos) << GameData::GetGameData();
}

TEST_F(StateGameTest, LeaderboardAsksForAnInterstitialOnlyAfterTheRatingPromptAndTheGeneralTimer) {
    struct Row {
        bool ratingShown;
        bool timerPassed;
        bool interstitial;
    };
    // Either condition alone is not enough; only the row with both asks for the ad. The
    // leaderboard itself opens in all three.
    const Row rows[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.ratingShown << row.timerPassed);
        FreshScene();
        StartAndCloseHome();
        if (row.ratingShown) engine::PreferenceStore::Current().SetInt(StateRating::key, 1);
        // Set after FreshScene, whose TearDown puts the defaults back. An interval of 0 has passed
        // at once, and 1000 s cannot pass within the row.
        FirebaseRemoteConfigMgr::timeBetween2IntersGeneral = row.timerPassed ? 0.0f : 1000.0f;
        // Earlier requests may already be listed, so only growth from this size counts as asking.
        const std::size_t requests = AdsManager::I().Requests().size();
        TapOn("Game", "Leaderboard");
        EXPECT_THAT(Showing(), ElementsAre("Leaderboard"));
        const bool asked = AdsManager::I().Requests().size() > requests;
        EXPECT_EQ(asked, row.interstitial);
        if (asked) {
            EXPECT_EQ(AdsManager::I().Requests().back().kind, "Interstitial");
            EXPECT_EQ(AdsManager::I().Requests().back().reason, "gameLeaderboard");
        }
    }
}

TEST_F(StateGameTest, FreeGoldPaysAHundredCoinsOnlyForAWatchedVideo) {
    StartAndCloseHome();
    const int coins = GameData::GetGem();
    // The two scripts differ only in the third flag. While it is false the balance stays as it
    // was; once true it grows by 100.
    AdsManager::I().SetScript({false, true, false});
    Hud().OnFreeGoldClicked();
    EXPECT_EQ(GameData::GetGem(), coins);
    AdsManager::I().SetScript({false, true, true});
    Hud().OnFreeGoldClicked();
    EXPECT_EQ(GameData::GetGem(), coins + 100);
    EXPECT_EQ(AdsManager::I().Requests().back().reason, "gameFreeCoin");
}

}  // namespace
}  // namespace game::test
