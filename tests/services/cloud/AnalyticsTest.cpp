/*
 * Runs the analytics and crash clients against a test backend and checks what arrives there and
 * when. Events wait in a batch on the client until something sends them: a full batch, a pause,
 * the timer or the App's end. The tests choose batch sizes and intervals so that one trigger at a
 * time can act, then pump the client until the backend's own counts show the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/storage/Storage.h"
#include "services/cloud/Analytics.h"
#include "services/cloud/Crashlytics.h"
#include "tests/services/cloud/CloudTestBackend.h"

namespace services::cloud {
namespace {

using testing::CloudClient;
using testing::CloudTestBackend;

// How many events of `name` the backend has stored.
std::int64_t StoredCount(CloudTestBackend& backend, const std::string& name) {
    // A failed read gives -1, which matches neither the 0 nor the 1 that the tests expect. A name
    // the backend has never stored gives 0.
    const server::Result<server::AnalyticsCounts> counts = backend.Instance().GetStorage().Analytics().Counts();
    if (!counts) return -1;
    for (const auto& [event, count] : counts.Value().events) {
        if (event == name) return count;
    }
    return 0;
}

TEST(AnalyticsTest, BatchesGoUpWhenFullPausedTimedOrAtExit) {
    CloudTestBackend backend;
    {
        CloudClient client(backend.Url(), {}, [](CloudOptions& options) {
            options.analyticsBatchSize = 3;
            // Ten minutes is far longer than the test runs, so the timer cannot be what sends a
            // batch here.
            options.analyticsFlushSeconds = 600;
        });
        App& app = client.GetApp();
        Analytics& analytics = app.GetAnalytics();
        analytics.SetUserId("0123456789abcdef0123456789abcdef");
        analytics.LogEvent(Analytics::kEventLogin);
        analytics.LogEvent("ADS_REWARD_COMPLETE", {{"location", "home"}});
        // 1 << 40 is 1,099,511,627,776, too large for 32 bits, so this parameter needs a 64-bit
        // integer.
        analytics.LogEvent("GAME_START", {{"level", 3}, {"ratio", 0.5}, {"coins", std::int64_t{1} << 40}});
        EXPECT_TRUE(client.PumpUntil([&] { return StoredCount(backend, "GAME_START") == 1; }))
            << "the third event fills the batch";
        EXPECT_EQ(StoredCount(backend, "login"), 1);
        EXPECT_EQ(StoredCount(backend, "ADS_REWARD_COMPLETE"), 1);

        // Collection off drops events; the pause sends what waits.
        analytics.SetAnalyticsCollectionEnabled(false);
        analytics.LogEvent("DROPPED");
        analytics.SetAnalyticsCollectionEnabled(true);
        analytics.LogEvent("PAUSED");
        app.OnApplicationPause(true);
        EXPECT_TRUE(client.PumpUntil([&] { return StoredCount(backend, "PAUSED") == 1; }));
        // Checked after PAUSED has arrived: had DROPPED been queued, it would have been ahead of
        // it.
        EXPECT_EQ(StoredCount(backend, "DROPPED"), 0);

        // The backend's limits: refused and trimmed events are logged, the others stored.
        testing::LogLines log;
        analytics.LogEvent("firebase_reserved");
        analytics.LogEvent("LONG_VALUE", {{"text", std::string(150, 'x')}});
        // Two events do not fill a batch of three, so the pause is needed to send them. Items are
        // numbered from 0 within the batch: the reserved name is item 0 and the long value item 1.
        app.OnApplicationPause(true);
        EXPECT_TRUE(client.PumpUntil([&] { return StoredCount(backend, "LONG_VALUE") == 1; }));
        EXPECT_TRUE(client.PumpUntil([&] { return log.Contains("[CloudAnalytics]>>trimmed item 1: text"); }));
        EXPECT_TRUE(log.Contains("[CloudAnalytics]>>refused item 0"));
        EXPECT_EQ(StoredCount(backend, "firebase_reserved"), 0);

        // Stays queued, as nothing else fills the batch. The count after the block is read without
        // pumping, so the event must be stored before the client's destructor returns.
        analytics.LogEvent("AT_EXIT");
    }
    EXPECT_EQ(StoredCount(backend, "AT_EXIT"), 1) << "the App's going sends what waits";

    CloudClient client(backend.Url(), {}, [](CloudOptions& options) { options.analyticsFlushSeconds = 0.05; });
    client.GetApp().GetAnalytics().LogEvent("TIMED");
    EXPECT_TRUE(client.PumpUntil([&] { return StoredCount(backend, "TIMED") == 1; }));
}

TEST(CrashlyticsTest, LinesGoUpWithTheException) {
    CloudTestBackend backend;
    // With the timer out of the way, the recorded exception is what sends the two log lines.
    CloudClient client(backend.Url(), {}, [](CloudOptions& options) { options.crashFlushSeconds = 600; });
    Crashlytics& crashlytics = client.GetApp().GetCrashlytics();
    crashlytics.SetUserId("0123456789abcdef0123456789abcdef");
    crashlytics.Log("[FirebaseDB] GetTopLeaderboard - GetSnapshotAsync - task.IsFaulted");
    // A very long line still counts as one stored line.
    crashlytics.Log(std::string(5000, 'y'));
    crashlytics.RecordException("UNAVAILABLE: the backend is unreachable (Connect)");
    server::AnalyticsStore& store = backend.Instance().GetStorage().Analytics();
    EXPECT_TRUE(client.PumpUntil([&] {
        const server::Result<server::AnalyticsCounts> counts = store.Counts();
        return counts && counts.Value().crashExceptions == 1;
    }));
    const server::Result<server::AnalyticsCounts> counts = store.Counts();
    ASSERT_TRUE(counts);
    // Read as soon as the exception is counted, so the lines must be stored no later than the
    // exception.
    EXPECT_EQ(counts.Value().crashLogs, 2);
}

}  // namespace
}  // namespace services::cloud
