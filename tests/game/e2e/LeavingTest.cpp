// What survives the player leaving: the app sent to the background, or the game scene going as it does at
// exit, writes the save files and makes the preference store durable; the next game scene reads them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/AdsManager.h"
#include "game/data/SaveGameManager.h"
#include "game/scenes/GameScene.h"
#include "tests/game/HeadlessGame.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A rewarded video watched to the end on the home screen: the one record of the mandatory set changes.
void WatchRewardedVideo() {
    AdsManager& ads = AdsManager::I();
    AdsManager::Script script;
    script.rewardAvailable = true;
    ads.SetScript(script);
    ads.ShowRewardVideo([](bool) {}, "homeFreeCoin");
    ASSERT_EQ(ads.GetRewardAdsViewNumber(), 1);
}

void LoadGameSceneAgain(HeadlessGame& game) {
    engine::Engine::Current().Scenes().LoadScene(kGameSceneBuildIndex);
    game.Step(2);
}

TEST(Leaving, TheRewardedVideosWatchedAreWrittenAndTheNextGameSceneReadsThem) {
    const struct {
        const char* name;
        std::function<void(HeadlessGame&)> leave;
    } cases[] = {
        {"the app goes to the background",
         [](HeadlessGame& game) {
             game.Harness().SetAppPaused(true);
             game.Step();
             game.Harness().SetAppPaused(false);
             game.Step();
         }},
        {"the game scene goes", [](HeadlessGame& game) { LoadGameSceneAgain(game); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game;
        const fs::path file = game.DataDirectory() / SaveGameManager::MANDATORY_SAVE_NAME;
        WatchRewardedVideo();
        ASSERT_FALSE(fs::exists(file)) << "nothing is written while the player stays";

        c.leave(game);
        EXPECT_TRUE(fs::exists(file));
        LoadGameSceneAgain(game);
        EXPECT_EQ(AdsManager::I().GetRewardAdsViewNumber(), 1);
    }
}

// The store's main file alone, as a power loss right after the pause would leave it, already holds what
// was set before the pause.
TEST(Leaving, GoingToTheBackgroundMakesThePreferencesDurable) {
    HeadlessGame game;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    store.SetString("leavingProbe", "kept");
    game.Harness().SetAppPaused(true);
    game.Step();

    const fs::path copy = game.DataDirectory() / "main-file-only.sqlite";
    fs::copy_file(store.Path(), copy);
    engine::PreferenceStore mainFileOnly(copy.string());
    EXPECT_EQ(mainFileOnly.GetString("leavingProbe"), "kept");
}

}  // namespace
}  // namespace game
