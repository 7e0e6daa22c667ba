/*
 * Checks which analytics events the tracking manager records and which counters it stores. The
 * fixture opens a preference store in a temporary file for each test, so counts start at zero, and
 * removes it afterwards. Tests send events directly or through GameEventLog and read them back
 * from the recorder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "game/analytics/GameEventLog.h"
#include "game/analytics/TrackingManager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class TrackingManagerTest : public testing::Test {
protected:
    TrackingManagerTest() {
        std::random_device random;
        // The random part keeps test processes that run side by side from sharing a store file.
        path = fs::temp_directory_path() / ("tarvelo-analytics-" + std::to_string(random()) + ".sqlite");
        engine::PreferenceStore::Open(path.string());
    }
    ~TrackingManagerTest() override {
        // Closed before the file is removed, as some platforms refuse to delete an open file.
        engine::PreferenceStore::CloseCurrent();
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    fs::path path;
    engine::Engine engine;
};

TEST_F(TrackingManagerTest, EventsReachTheRecorderWithTheirParametersInOrder) {
    TrackingManager& tracking = TrackingManager::I();
    tracking.TrackEvent("UseGoldBooster");
    tracking.TrackEvent("ADS_REWARD_COMPLETE", "location", "playOn");
    const auto& events = tracking.Recorded().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "UseGoldBooster");
    EXPECT_TRUE(events[0].parameters.empty());
    ASSERT_EQ(events[1].parameters.size(), 1u);
    EXPECT_EQ(events[1].parameters[0].first, "location");
    // std::get throws if the parameter was stored as another type, so this checks the type too.
    EXPECT_EQ(std::get<std::string>(events[1].parameters[0].second), "playOn");
}

TEST_F(TrackingManagerTest, AdViewsAreCountedAndTheirMilestonesSent) {
    TrackingManager& tracking = TrackingManager::I();
    // Neither kind reaches five alone: 3 interstitials and 2 rewarded videos total 5, and the
    // milestone is sent once, on the last call.
    for (int i = 0; i < 3; ++i) tracking.TrackAdsShow(AdsType::Interstitial);
    for (int i = 0; i < 2; ++i) tracking.TrackAdsShow(AdsType::RewardedVideo);
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("InterAdView"), 3);
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("RewardAdView"), 2);
    EXPECT_EQ(tracking.CountOf("ad_view_5"), 1);
    // A banner changes no counter but repeats the total's milestone while it stands at one.
    tracking.TrackAdsShow(AdsType::Banner);
    EXPECT_EQ(tracking.CountOf("ad_view_5"), 2);
    EXPECT_EQ(tracking.CountOf("ADS_BANNER_SHOW"), 1);
}

TEST_F(TrackingManagerTest, SessionMilestonesSkipFifteen) {
    // Session 4 is no milestone and 15 is left out on purpose, so four sessions give two events.
    for (int session : {4, 5, 15, 20}) GameEventLog::LogSession(session);
    TrackingManager& tracking = TrackingManager::I();
    EXPECT_EQ(tracking.CountOf("user_play_SS5"), 1);
    EXPECT_EQ(tracking.CountOf("user_play_SS15"), 0);
    EXPECT_EQ(tracking.CountOf("user_play_SS20"), 1);
    EXPECT_EQ(tracking.Recorded().Events().size(), 2u);
}

}  // namespace
}  // namespace game
