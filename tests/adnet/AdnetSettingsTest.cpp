// The settings file: what a person writes to set up each app key, read strictly, with faults named.
#include <gtest/gtest.h>

#include <string>

#include "adnet/network/AdnetSettings.h"

namespace adnet {
namespace {

// An entry's values apply to all three units first, and its units object then overrides single
// fields. For k1 the rewarded video goes from 0.25 and 1500 ms to 0 and 200 ms and keeps the other
// rates, while k2 shows the defaults.
TEST(AdnetSettingsTest, ReadsEveryFieldAndDefaultsTheRest) {
    server::Result<AdnetSettings> settings = AdnetSettings::FromText(R"({"seed": 42, "apps": [
        {"app_key": "k1", "name": "set", "fill_rate": 0.25, "latency_ms": 1500, "load_failure_rate": 0.5,
         "show_failure_rate": 1, "garbage_rate": 0.125, "reward_order": "closed_then_reward", "close_after_seconds": 0, "video_seconds": 3,
         "units": {"rewarded_video": {"fill_rate": 0, "latency_ms": 200}}},
        {"app_key": "k2"}]})");
    // A fatal check, since Value is read on the lines below.
    ASSERT_TRUE(settings) << settings.GetStatus().Message();
    EXPECT_EQ(settings.Value().seed, 42u);
    ASSERT_EQ(settings.Value().apps.size(), 2u);
    const AppBehaviour& set = settings.Value().apps[0];
    EXPECT_EQ(set.appKey, "k1");
    EXPECT_EQ(set.name, "set");
    for (AdUnit unit : {AdUnit::Banner, AdUnit::Interstitial}) {
        EXPECT_DOUBLE_EQ(set.Unit(unit).fillRate, 0.25);
        EXPECT_EQ(set.Unit(unit).latencyMs, 1500);
    }
    // The unit set apart keeps the entry's other values.
    const UnitBehaviour& video = set.Unit(AdUnit::RewardedVideo);
    // A fill rate of 0 is a value like any other and must not be taken for a missing field, which
    // would leave 0.25 here.
    EXPECT_DOUBLE_EQ(video.fillRate, 0.0);
    EXPECT_EQ(video.latencyMs, 200);
    for (AdUnit unit : {AdUnit::Banner, AdUnit::Interstitial, AdUnit::RewardedVideo}) {
        EXPECT_DOUBLE_EQ(set.Unit(unit).loadFailureRate, 0.5);
        EXPECT_DOUBLE_EQ(set.Unit(unit).showFailureRate, 1.0);
        EXPECT_DOUBLE_EQ(set.Unit(unit).garbageRate, 0.125);
    }
    EXPECT_EQ(set.rewardOrder, RewardOrder::ClosedThenReward);
    // Zero is accepted for the close delay, whereas video_seconds starts at 1.
    EXPECT_EQ(set.closeAfterSeconds, 0);
    EXPECT_EQ(set.videoSeconds, 3);
    // k2 gives nothing but its key, so these values are the defaults: it always fills, at once,
    // and nothing fails.
    const AppBehaviour& plain = settings.Value().apps[1];
    for (AdUnit unit : {AdUnit::Banner, AdUnit::Interstitial, AdUnit::RewardedVideo}) {
        EXPECT_DOUBLE_EQ(plain.Unit(unit).fillRate, 1.0);
        EXPECT_EQ(plain.Unit(unit).latencyMs, 0);
        EXPECT_DOUBLE_EQ(plain.Unit(unit).loadFailureRate, 0.0);
        EXPECT_DOUBLE_EQ(plain.Unit(unit).showFailureRate, 0.0);
        EXPECT_DOUBLE_EQ(plain.Unit(unit).garbageRate, 0.0);
    }
    EXPECT_EQ(plain.rewardOrder, RewardOrder::RewardThenClosed);
}

// A message may identify an app by its name or by the field at fault, but not by its key. Most
// rows therefore use a recognisable key, which is searched for in the message afterwards.
TEST(AdnetSettingsTest, FaultsAreNamedWithoutEchoingTheKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first text is 10 characters long, so the parser stops at column 11. Several rows sit
    // just outside a limit, such as 30001 ms against 30000 and 0 video seconds against 1. A fault
    // inside units is named by its path, as in units.banner.fill_rate, and a repeated key is
    // reported with the name of the second entry, c.
    const Case cases[] = {
        {R"({"apps": [)", "not JSON: line 1, column 11"},
        {R"([])", "the settings must be an object"},
        {R"({"seed": 1})", "apps must be a list"},
        {R"({"seed": -1, "apps": []})", "seed takes a whole number"},
        {R"({"apps": ["secret-key"]})", "each entry of apps must be an object"},
        {R"({"apps": [{"name": "no key"}]})", "app_key must be a non-empty string"},
        {R"({"apps": [{"app_key": ""}]})", "app_key must be a non-empty string"},
        {R"({"apps": [{"app_key": "secret-key", "name": "a", "fill_rate": 1.5}]})",
         "fill_rate takes a number from 0 to 1 (app a)"},
        {R"({"apps": [{"app_key": "secret-key", "fill_rate": "half"}]})", "fill_rate takes a number from 0 to 1"},
        {R"({"apps": [{"app_key": "secret-key", "load_failure_rate": -0.1}]})", "load_failure_rate takes a number"},
        {R"({"apps": [{"app_key": "secret-key", "show_failure_rate": 2}]})", "show_failure_rate takes a number"},
        {R"({"apps": [{"app_key": "secret-key", "garbage_rate": true}]})", "garbage_rate takes a number"},
        {R"({"apps": [{"app_key": "secret-key", "picture_failure_rate": 9}]})", "picture_failure_rate takes a number"},
        {R"({"apps": [{"app_key": "secret-key", "latency_ms": 30001}]})",
         "latency_ms takes a whole number from 0 to 30000"},
        {R"({"apps": [{"app_key": "secret-key", "latency_ms": 2.5}]})", "latency_ms takes a whole number"},
        {R"({"apps": [{"app_key": "secret-key", "video_seconds": 0}]})",
         "video_seconds takes a whole number from 1 to 120"},
        {R"({"apps": [{"app_key": "secret-key", "reward_order": "whenever"}]})", "reward_order takes"},
        {R"({"apps": [{"app_key": "secret-key", "units": []}]})", "units must be an object"},
        {R"({"apps": [{"app_key": "secret-key", "units": {"video": {}}}]})", "units takes objects named"},
        {R"({"apps": [{"app_key": "secret-key", "units": {"banner": 0}}]})", "units takes objects named"},
        {R"({"apps": [{"app_key": "secret-key", "name": "d", "units": {"banner": {"fill_rate": 2}}}]})",
         "units.banner.fill_rate takes a number from 0 to 1 (app d)"},
        {R"({"apps": [{"app_key": "secret-key", "name": "b"}, {"app_key": "secret-key", "name": "c"}]})",
         "an app key appears twice (c)"},
    };
    for (const Case& c : cases) {
        // Says which text was being read when a check fails; the fatal check below would otherwise
        // end the loop without naming the row.
        SCOPED_TRACE(c.text);
        server::Result<AdnetSettings> settings = AdnetSettings::FromText(c.text);
        ASSERT_FALSE(settings);
        EXPECT_EQ(settings.GetStatus().Code(), server::StatusCode::InvalidArgument);
        const std::string& message = settings.GetStatus().Message();
        // Searches for a part of the message, so a row need not spell out the whole sentence.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(message.find("secret-key"), std::string::npos) << message;
    }
}

// A file that cannot be found has a code of its own, NotFound, apart from the InvalidArgument
// given for bad contents. The path must appear in the message so that a mistyped one can be
// spotted.
TEST(AdnetSettingsTest, MissingFileIsNamed) {
    server::Result<AdnetSettings> settings = AdnetSettings::LoadFile("/nonexistent/adnet-settings.json");
    ASSERT_FALSE(settings);
    EXPECT_EQ(settings.GetStatus().Code(), server::StatusCode::NotFound);
    EXPECT_NE(settings.GetStatus().Message().find("/nonexistent/adnet-settings.json"), std::string::npos);
}

TEST(AdnetSettingsTest, ExampleFileSetsUpEveryPath) {
    server::Result<AdnetSettings> settings = AdnetSettings::LoadFile(ADNET_EXAMPLE_SETTINGS);
    ASSERT_TRUE(settings) << settings.GetStatus().Message();
    bool noFill = false;
    bool flaky = false;
    bool lateReward = false;
    // The flags gather over all entries, so different apps may supply the three paths.
    for (const AppBehaviour& app : settings.Value().apps) {
        // The per-unit values are read here, after any override under units, so the flags reflect
        // what a rewarded video request would really meet.
        const UnitBehaviour& video = app.Unit(AdUnit::RewardedVideo);
        noFill |= video.fillRate == 0.0;
        // Latency, load failures and show failures must all be set on the same app; three apps
        // with one each would not count.
        flaky |= video.latencyMs > 0 && video.loadFailureRate > 0.0 && video.showFailureRate > 0.0;
        lateReward |= app.rewardOrder == RewardOrder::ClosedThenReward;
    }
    EXPECT_TRUE(noFill && flaky && lateReward);
}

}  // namespace
}  // namespace adnet
