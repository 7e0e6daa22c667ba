/*
 * Checks how config values convert to typed reads and how they move from defaults through fetch to
 * activation. Fetching and activating are separate steps: a fetched value becomes readable only
 * after ActivateAsync, and the activated set then outlives the client through the data directory.
 * The long test depends on its order, since the request counts add up from one fetch to the next
 * and the second client reads what the first one activated.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "server/storage/Storage.h"
#include "services/cloud/RemoteConfig.h"
#include "tests/services/cloud/CloudTestBackend.h"

namespace services::cloud {
namespace {

using engine::json::Value;
using testing::CloudClient;
using testing::CloudTestBackend;

// Each text is read as a long, a double and a bool, and a text that does not fit still gives a
// value. So "0.5" reads as 0, 0.5 and false, and "true" as 0, 0.0 and true.
TEST(ConfigValueTest, TypedReads) {
    const struct {
        const char* text;
        std::int64_t asLong;
        double asDouble;
        bool asBool;
        bool warns;  // for the reads that do not fit
    } cases[] = {
        {"119", 119, 119.0, false, true},
        {"119.0", 119, 119.0, false, true},
        {"0.5", 0, 0.5, false, true},
        {"-3", -3, -3.0, false, true},
        {"true", 0, 0.0, true, true},
        {"On", 0, 0.0, true, true},
        {"0", 0, 0.0, false, false},
        {"", 0, 0.0, false, false},
        {"[1]", 0, 0.0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Created per case, so a warning from one text cannot count for the next.
        engine::LogCapture log;
        const ConfigValue value("Key", c.text, ValueSource::RemoteValue);
        EXPECT_EQ(value.LongValue(), c.asLong);
        EXPECT_EQ(value.DoubleValue(), c.asDouble);
        EXPECT_EQ(value.BooleanValue(), c.asBool);
        // The capture covers all three reads, so one misfit is enough: "119" reads well as a
        // number but warns as a bool, while "0" fits all three.
        EXPECT_EQ(log.Contains("[CloudRemoteConfig]>>\"Key\" is not"), c.warns);
    }
}

TEST(RemoteConfigTest, DefaultsFetchActivateAndKeep) {
    CloudTestBackend backend;
    testing::TempDirectory dataDirectory;
    {
        CloudClient client(backend.Url(), dataDirectory.Path());
        RemoteConfig& config = client.GetApp().GetRemoteConfig();
        Value defaults = Value::MakeObject();
        defaults.Set("TimeBetween2IntersGameplay", 119.0f);
        defaults.Set("TimeBetween2IntersGeneral", 29.0f);
        defaults.Set("AutoFindNextBlock", true);
        ASSERT_TRUE(client.Wait(config.SetDefaultsAsync(defaults)).IsCompletedSuccessfully());
        // The float default 119.0f comes back as text without a decimal part.
        EXPECT_EQ(config.GetValue("TimeBetween2IntersGameplay").StringValue(), "119");
        EXPECT_EQ(config.GetValue("TimeBetween2IntersGameplay").Source(), ValueSource::DefaultValue);
        EXPECT_TRUE(config.GetValue("AutoFindNextBlock").BooleanValue());
        EXPECT_EQ(config.GetValue("NewGameList").Source(), ValueSource::StaticValue);

        server::ConfigStore& store = backend.Instance().GetStorage().Config();
        ASSERT_TRUE(store.Set("TimeBetween2IntersGameplay", "60").IsOk());
        ASSERT_TRUE(store.Set("NewGameList", R"([{"Id":"a","Name":"A","LogoLink":"http://x/a.png"}])").IsOk());

        // An expiration of 0 makes the fetch ask the backend even right after another one.
        const CloudTask<void> fetch = client.Wait(config.FetchAsync(0));
        ASSERT_TRUE(fetch.IsCompletedSuccessfully()) << fetch.Exception().ToString();
        EXPECT_EQ(config.GetValue("TimeBetween2IntersGameplay").LongValue(), 119)
            << "fetched values wait for activation";

        const CloudTask<bool> activate = client.Wait(config.ActivateAsync());
        ASSERT_TRUE(activate.IsCompletedSuccessfully());
        EXPECT_TRUE(activate.Result());
        EXPECT_EQ(config.GetValue("TimeBetween2IntersGameplay").LongValue(), 60);
        EXPECT_EQ(config.GetValue("TimeBetween2IntersGameplay").Source(), ValueSource::RemoteValue);
        // The backend has no value for this key, so its default survives activation.
        EXPECT_EQ(config.GetValue("TimeBetween2IntersGeneral").LongValue(), 29);
        EXPECT_EQ(config.GetValue("NewGameList").StringValue(),
                  R"([{"Id":"a","Name":"A","LogoLink":"http://x/a.png"}])");

        // Unchanged on the backend: a 304, and nothing new to activate.
        ASSERT_TRUE(client.Wait(config.FetchAsync(0)).IsCompletedSuccessfully());
        EXPECT_EQ(backend.MetricCount("GET /v1/config", "3xx"), 1);
        EXPECT_FALSE(client.Wait(config.ActivateAsync()).Result());

        // Within the cache expiration: answered without asking.
        ASSERT_TRUE(client.Wait(config.FetchAsync(3600)).IsCompletedSuccessfully());
        // One 2xx from the first fetch and one 3xx from the second make 2; a request by this third
        // fetch would make it 3.
        EXPECT_EQ(backend.MetricCount("GET /v1/config", "2xx") + backend.MetricCount("GET /v1/config", "3xx"), 2);
    }

    // The next run, with the backend gone: the fetch fails, the activated values are still there.
    backend.Stop();
    CloudClient client(backend.Url(), dataDirectory.Path());
    RemoteConfig& config = client.GetApp().GetRemoteConfig();
    // No default is set on this client and nothing was fetched yet, so 60 must come from the kept
    // data.
    EXPECT_EQ(config.GetValue("TimeBetween2IntersGameplay").LongValue(), 60);
    const CloudTask<void> fetch = client.Wait(config.FetchAsync(0));
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(fetch.Exception().code, ErrorCode::Unavailable);
    EXPECT_FALSE(client.Wait(config.ActivateAsync()).Result());
    EXPECT_EQ(config.GetValue("TimeBetween2IntersGameplay").Source(), ValueSource::RemoteValue);
}

}  // namespace
}  // namespace services::cloud
