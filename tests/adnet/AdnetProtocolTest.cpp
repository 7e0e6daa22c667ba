// The ad network over HTTP: the real server in-process on an ephemeral loopback port, with a settings
// file whose app keys each set up one of the paths an app must survive.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "adnet/network/AdLedger.h"
#include "adnet/network/AdNetwork.h"
#include "tests/adnet/TestAdnet.h"

namespace adnet::testing {
namespace {

using engine::json::Value;

// Rates of 0 and 1 make an outcome certain instead of drawn, so a single request is enough to see
// it. Fields left out take their defaults: key-full fills every unit without delay, load failures,
// show failures or garbled bodies.
constexpr const char* kApps = R"([
  {"app_key": "key-full", "name": "always fills"},
  {"app_key": "key-other", "name": "another app"},
  {"app_key": "key-empty", "name": "never fills", "fill_rate": 0},
  {"app_key": "key-broken", "name": "never loads", "load_failure_rate": 1},
  {"app_key": "key-showfail", "name": "shows fail", "show_failure_rate": 1},
  {"app_key": "key-late", "name": "late reward", "reward_order": "closed_then_reward", "video_seconds": 30},
  {"app_key": "key-slow", "name": "slow", "latency_ms": 300},
  {"app_key": "key-garbage", "name": "garbles", "garbage_rate": 1}
])";

// GoogleTest builds a new fixture for each test, so each one has its own server, directory and
// database, and the exact counts expected below start from zero.
class AdnetProtocolTest : public ::testing::Test {
protected:
    // Start reports trouble with ASSERT, and a fatal failure inside SetUp makes GoogleTest skip
    // the test body, so no test talks to a server that did not come up.
    void SetUp() override { network.Start(); }

    // The report's counts for one placement row, in event order; empty when there is no such row.
    std::vector<std::int64_t> PlacementCounts(const std::string& appKey, const std::string& placement, AdUnit unit) {
        server::Result<AdReport> report = network.Instance().Ledger().Report();
        EXPECT_TRUE(report) << report.GetStatus().Message();
        for (const PlacementRow& row : report.Value().placements) {
            if (row.appKey == appKey && row.placement == placement && row.unit == unit) {
                // Copies all the event counters, so a test compares the whole row at once and an
                // event counted by mistake fails it too.
                return {row.events.begin(), row.events.end()};
            }
        }
        return {};
    }

    // Constructed before SetUp runs: the constructor writes kApps into the settings file, which
    // Start then reads.
    TestAdnet network{kApps};
};

TEST_F(AdnetProtocolTest, FilledRequestCarriesACreativeShapedForItsUnit) {
    struct Case {
        const char* unit;
        int width;
        int height;
        bool closeButton;
        bool video;
    };
    // The two flags state absence as well as presence: a banner must carry neither
    // close_after_seconds nor video_seconds, an interstitial only the first, a rewarded video
    // both.
    const Case cases[] = {
        {"banner", 320, 50, false, false},
        {"interstitial", 360, 640, true, false},
        {"rewarded_video", 360, 640, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const Reply reply = network.RequestAd("key-full", c.unit);
        // A bad status ends the test here, because the lines below dereference what Find returns.
        ASSERT_EQ(reply.status, 200);
        EXPECT_TRUE(reply.json.Find("fill")->AsBool());
        EXPECT_EQ(reply.json.Find("ad_id")->AsString().size(), 20u);
        const Value& creative = *reply.json.Find("creative");
        EXPECT_EQ(creative.Find("unit")->AsString(), c.unit);
        EXPECT_EQ(creative.Find("width")->AsInt(), c.width);
        EXPECT_EQ(creative.Find("height")->AsInt(), c.height);
        EXPECT_FALSE(creative.Find("title")->AsString().empty());
        EXPECT_GE(creative.Find("cubes")->Size(), 3u);
        EXPECT_EQ(creative.Contains("close_after_seconds"), c.closeButton);
        EXPECT_EQ(creative.Contains("video_seconds"), c.video);
        const Value& show = *reply.json.Find("show");
        EXPECT_FALSE(show.Find("fails")->AsBool());
        // The order of reward and close has a meaning only where there is a reward, so the field
        // must be absent for the other two units.
        EXPECT_EQ(show.Contains("reward_order"), c.video);
    }
}

TEST_F(AdnetProtocolTest, EachAppKeyAnswersWithItsOwnBehaviour) {
    // No fill at a fill rate of 0, every time; a load failure before any fill is drawn.
    for (int i = 0; i < 20; ++i) {
        const Reply empty = network.RequestAd("key-empty", "rewarded_video");
        ASSERT_EQ(empty.status, 200);
        EXPECT_FALSE(empty.json.Find("fill")->AsBool());
        EXPECT_EQ(empty.json.Find("reason")->AsString(), "no_fill");
        EXPECT_FALSE(empty.json.Contains("ad_id"));
    }
    const Reply broken = network.RequestAd("key-broken", "interstitial");
    // key-broken keeps the default fill rate of 1, so its reason must be load_failed and not
    // no_fill.
    EXPECT_EQ(broken.json.Find("reason")->AsString(), "load_failed");

    const Reply garbled = network.RequestAd("key-garbage", "banner");
    // Garbling spoils the body but leaves the HTTP status at 200. PostText leaves json null when
    // the body does not parse.
    EXPECT_EQ(garbled.status, 200);
    EXPECT_TRUE(garbled.json.IsNull()) << "the body should not read as JSON";

    const Reply showFails = network.RequestAd("key-showfail", "interstitial");
    EXPECT_TRUE(showFails.json.Find("show")->Find("fails")->AsBool());

    const Reply late = network.RequestAd("key-late", "rewarded_video");
    EXPECT_EQ(late.json.Find("show")->Find("reward_order")->AsString(), "closed_then_reward");
    EXPECT_EQ(late.json.Find("creative")->Find("video_seconds")->AsInt(), 30);

    // Read after the last request, so the rows cover all the calls made above.
    server::Result<AdReport> report = network.Instance().Ledger().Report();
    ASSERT_TRUE(report);
    // The loop checks only the rows it finds. Without this flag, a report lacking the key-empty
    // row would pass unnoticed.
    bool sawEmpty = false;
    for (const RequestRow& row : report.Value().requests) {
        if (row.appKey == "key-empty") {
            sawEmpty = true;
            // The loop above sent 20 requests at a fill rate of 0, so all 20 must land in noFill
            // and none in filled.
            EXPECT_EQ(row.requests, 20);
            EXPECT_EQ(row.noFill, 20);
            EXPECT_EQ(row.filled, 0);
        }
        if (row.appKey == "key-broken") {
            EXPECT_EQ(row.loadFailed, 1);
        }
        if (row.appKey == "key-garbage") {
            EXPECT_EQ(row.garbled, 1);
        }
    }
    EXPECT_TRUE(sawEmpty);
}

TEST_F(AdnetProtocolTest, AnswerIsHeldForTheAppsLatency) {
    const auto started = std::chrono::steady_clock::now();
    const Reply reply = network.RequestAd("key-slow", "banner");
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(reply.status, 200);
    // Only a lower bound can be exact: scheduling and the round trip may add to the 300 ms but
    // cannot shorten it. The steady clock keeps changes of the system time out of the measurement.
    EXPECT_GE(waited, std::chrono::milliseconds(300));
}

TEST_F(AdnetProtocolTest, RewardedVideoWatchedToTheEndIsCountedAtItsPlacement) {
    const std::string ad = network.FilledAd("key-full", "rewarded_video");
    for (const char* event : {"impression", "click", "reward", "complete", "closed"}) {
        SCOPED_TRACE(event);
        // Only the impression names the placement; the later events go without one and must still
        // be counted under playOn. Wrapping the literal in std::string compares text, where two
        // char pointers would compare addresses.
        const Reply reply = network.Report("key-full", ad, event, event == std::string("impression") ? "playOn" : "");
        EXPECT_EQ(reply.status, 200) << reply.json.Dump();
        EXPECT_TRUE(reply.json.Find("recorded")->AsBool());
    }
    // impression, click, complete, reward, closed, show_failed
    EXPECT_EQ(PlacementCounts("key-full", "playOn", AdUnit::RewardedVideo),
              (std::vector<std::int64_t>{1, 1, 1, 1, 1, 0}));
}

// The close must not shut the ad to a later reward. Impression, closed and reward, sent in that
// order, give 1, 0, 0, 1, 1, 0 in the report's own order.
TEST_F(AdnetProtocolTest, RewardReportedAfterTheCloseStillCounts) {
    const std::string ad = network.FilledAd("key-late", "rewarded_video");
    EXPECT_EQ(network.Report("key-late", ad, "impression", "homeFreeCoin").status, 200);
    EXPECT_EQ(network.Report("key-late", ad, "closed").status, 200);
    EXPECT_EQ(network.Report("key-late", ad, "reward").status, 200);
    EXPECT_EQ(PlacementCounts("key-late", "homeFreeCoin", AdUnit::RewardedVideo),
              (std::vector<std::int64_t>{1, 0, 0, 1, 1, 0}));
}

TEST_F(AdnetProtocolTest, NothingIsCountedTwice) {
    const std::string ad = network.FilledAd("key-full", "rewarded_video");
    // The impression has to come first: a reward without one is refused with 400 for that reason,
    // and the repeat would never be tested.
    for (const char* event : {"impression", "reward"}) {
        SCOPED_TRACE(event);
        EXPECT_EQ(network.Report("key-full", ad, event, "gameFreeCoin").status, 200);
        const Reply again = network.Report("key-full", ad, event, "gameFreeCoin");
        EXPECT_EQ(again.status, 409);
        EXPECT_EQ(again.ErrorStatus(), "ALREADY_EXISTS");
        // The message must name the repeated event, so that the caller can tell which report was
        // the duplicate.
        EXPECT_NE(again.ErrorMessage().find(event), std::string::npos) << again.ErrorMessage();
    }
    // Each event was sent twice, yet impression and reward stand at 1.
    EXPECT_EQ(PlacementCounts("key-full", "gameFreeCoin", AdUnit::RewardedVideo),
              (std::vector<std::int64_t>{1, 0, 0, 1, 0, 0}));
}

// Repeats sent one after the other cannot show a gap between looking for an earlier reward and
// storing the new one. Eight threads sending the same reward at once can, and exactly one of them
// may win.
TEST_F(AdnetProtocolTest, RacingRepeatsOfOneRewardRecordItOnce) {
    const std::string ad = network.FilledAd("key-full", "rewarded_video");
    // Recorded before any thread starts, so a refusal below is about the repeat and not about a
    // missing impression.
    ASSERT_EQ(network.Report("key-full", ad, "impression", "complimentMultiple").status, 200);
    std::atomic<int> recorded{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> apps;
    for (int i = 0; i < 8; ++i) {
        // Capturing by reference holds because every thread is joined before the ad id and the
        // counters go out of scope.
        apps.emplace_back([&] {
            // A status other than 200 or 409 adds 0 to refused, so 1 recorded and 7 refused also
            // shows that all eight calls got one of the two expected answers.
            const int status = network.Report("key-full", ad, "reward").status;
            (status == 200 ? recorded : refused) += status == 200 || status == 409;
        });
    }
    for (std::thread& app : apps) app.join();
    EXPECT_EQ(recorded.load(), 1);
    EXPECT_EQ(refused.load(), 7);
    // Index 3 is the reward in the report's event order.
    EXPECT_EQ(PlacementCounts("key-full", "complimentMultiple", AdUnit::RewardedVideo)[3], 1);
}

TEST_F(AdnetProtocolTest, ABehaviourChangedWhileServingAppliesToTheNextRequestOfItsUnit) {
    EXPECT_TRUE(network.RequestAd("key-full", "interstitial").json.Find("fill")->AsBool());
    // This is a copy, so lowering its fill rate changes nothing for the running server until
    // SetApp hands it back.
    AppBehaviour dry = *network.Instance().Network().App("key-full");
    dry.Unit(AdUnit::Interstitial).fillRate = 0.0;
    network.Instance().Network().SetApp(dry);
    EXPECT_FALSE(network.RequestAd("key-full", "interstitial").json.Find("fill")->AsBool());
    // Only the interstitial's rate was changed, so the banner still fills at its rate of 1.
    EXPECT_TRUE(network.RequestAd("key-full", "banner").json.Find("fill")->AsBool());
}

TEST_F(AdnetProtocolTest, ReportsThatCannotHaveHappenedAreRefused) {
    struct Case {
        const char* unit;
        // Reports that must be accepted first, to bring the ad into the state in which the event
        // is impossible.
        std::vector<const char*> before;
        const char* event;
        const char* message;
    };
    // The reward, complete and closed rows that concern the wrong unit report an impression first.
    // Their refusal is then about the unit, not about an ad that was never shown.
    const Case cases[] = {
        {"interstitial", {"impression"}, "reward", "only a rewarded video grants a reward"},
        {"banner", {"impression"}, "complete", "a banner is hidden"},
        {"banner", {"impression"}, "closed", "a banner is hidden"},
        {"rewarded_video", {}, "reward", "report its impression first"},
        {"interstitial", {}, "click", "report its impression first"},
        {"interstitial", {"show_failed"}, "impression", "the show of this ad failed"},
        {"rewarded_video", {"impression"}, "show_failed", "the ad was already shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.event);
        // Each case takes a new ad, since events recorded for one case would change what the next
        // may report.
        const std::string ad = network.FilledAd("key-full", c.unit);
        for (const char* earlier : c.before)
            ASSERT_EQ(network.Report("key-full", ad, earlier, "gameoverRestart").status, 200);
        const Reply reply = network.Report("key-full", ad, c.event);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.ErrorStatus(), "FAILED_PRECONDITION");
        EXPECT_NE(reply.ErrorMessage().find(c.message), std::string::npos) << reply.ErrorMessage();
    }
}

TEST_F(AdnetProtocolTest, FailedShowIsCountedAtItsPlacement) {
    const std::string ad = network.FilledAd("key-showfail", "interstitial");
    EXPECT_EQ(network.Report("key-showfail", ad, "show_failed", "PauseClose").status, 200);
    // A failed show needs no impression before it and brings its own placement. Only the last
    // counter moves, so the failure is not mistaken for an impression.
    EXPECT_EQ(PlacementCounts("key-showfail", "PauseClose", AdUnit::Interstitial),
              (std::vector<std::int64_t>{0, 0, 0, 0, 0, 1}));
}

TEST_F(AdnetProtocolTest, KeysOnlyReachTheirOwnAds) {
    const Reply unknown = network.RequestAd("key-nobody-issued", "banner");
    EXPECT_EQ(unknown.status, 403);
    EXPECT_EQ(unknown.ErrorStatus(), "PERMISSION_DENIED");
    EXPECT_EQ(unknown.ErrorMessage(), "unknown app key");

    const std::string ad = network.FilledAd("key-full", "interstitial");
    // The ad id is real here, but an unknown key is refused as such, with 403, whichever ad it
    // names.
    EXPECT_EQ(network.Report("key-nobody-issued", ad, "impression").status, 403);
    // Another app's ad, and an id never given out, read alike: a key learns nothing of other apps' ads.
    const Reply foreign = network.Report("key-other", ad, "impression");
    const Reply invented = network.Report("key-other", "AAAAAAAAAAAAAAAAAAAA", "impression");
    EXPECT_EQ(foreign.status, 404);
    // Compares the whole bodies, because any difference in code or wording would tell the caller
    // that the ad exists.
    EXPECT_EQ(foreign.json, invented.json);

    // The others' attempts left the owner's ad as it was.
    EXPECT_EQ(network.Report("key-full", ad, "impression").status, 200);
}

TEST_F(AdnetProtocolTest, MalformedCallsAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* path;
        std::string body;
        const char* message;
    };
    // The first body is 12 characters long, so the parser misses a value at column 13. The
    // 65-letter placement is one over its limit, and the last body, at 20015 bytes, exceeds 16384.
    // The event rows use an ad id of x and still expect a complaint about a field, so the fields
    // are checked before the ad is looked up.
    const Case cases[] = {
        {"/v1/ads/request", "{\"app_key\": ", "the body is not JSON: line 1, column 13"},
        {"/v1/ads/request", "[\"key-full\", \"banner\"]", "the body must be a JSON object"},
        {"/v1/ads/request", R"({"ad_unit": "banner"})", "app_key is missing"},
        {"/v1/ads/request", R"({"app_key": 7, "ad_unit": "banner"})", "app_key must be a non-empty string"},
        {"/v1/ads/request", R"({"app_key": "key-full"})", "ad_unit is missing"},
        {"/v1/ads/request", R"({"app_key": "key-full", "ad_unit": "video"})", "ad_unit must be \"banner\""},
        {"/v1/ads/event", R"({"app_key": "key-full", "event": "impression"})", "ad_id is missing"},
        {"/v1/ads/event", R"({"app_key": "key-full", "ad_id": "x", "event": "seen"})", "event must be \"impression\""},
        {"/v1/ads/event", R"({"app_key": "key-full", "ad_id": "x", "event": "impression", "placement": "my place"})",
         "placement takes 1 to 64"},
        {"/v1/ads/event",
         R"({"app_key": "key-full", "ad_id": "x", "event": "impression", "placement": ")" + std::string(65, 'p') +
             "\"}",
         "placement takes 1 to 64"},
        {"/v1/ads/request", "{\"app_key\": \"" + std::string(20000, 'k') + "\"}", "larger than 16384 bytes"},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters to keep the 20000-letter key out of the failure output.
        SCOPED_TRACE(c.body.substr(0, 80));
        const Reply reply = network.PostText(c.path, c.body);
        // Two HTTP statuses are accepted because an oversized body may be answered with 413; the
        // error status in the JSON is the same for both.
        EXPECT_TRUE(reply.status == 400 || reply.status == 413) << reply.status;
        EXPECT_EQ(reply.ErrorStatus(), "INVALID_ARGUMENT");
        EXPECT_NE(reply.ErrorMessage().find(c.message), std::string::npos) << reply.ErrorMessage();
    }
    // A path that is not served must still answer with the JSON error form that ErrorStatus reads.
    const Reply nowhere = network.PostText("/v1/ads/show", "{}");
    EXPECT_EQ(nowhere.status, 404);
    EXPECT_EQ(nowhere.ErrorStatus(), "NOT_FOUND");
}

}  // namespace
}  // namespace adnet::testing
