#include "server/analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/json/Parse.h"
#include "server/analytics/AnalyticsReport.h"
#include "server/base/ManualClock.h"
#include "tests/server/storage/sqlite/TempDatabase.h"

namespace server {
namespace {

using engine::json::Value;

// A row is looked up among the trimmed notes if accepted, otherwise among the rejected ones. An
// empty reason means that the event must have no note in that list.
struct EventCase {
    const char* event;   // one event object as JSON
    bool accepted;
    const char* reason;  // a part of the refusal's reason, or of the trimmed parameter's name
};

TEST(AnalyticsServiceTest, AppliesTheLimitsEventByEvent) {
    testing::TempDatabase database;
    ASSERT_TRUE(database.Open());
    ManualClock clock(1000);
    AnalyticsService service(database.Storage().Analytics(), clock);

    std::string manyParams = "{\"name\":\"many\",\"params\":{";
    for (int i = 0; i < 26; ++i) manyParams += (i ? ",\"p" : "\"p") + std::to_string(i) + "\":1";
    manyParams += "}}";
    const std::string longValue = "{\"name\":\"long\",\"params\":{\"location\":\"" + std::string(101, 'v') + "\"}}";
    const std::string longName = "{\"name\":\"" + std::string(41, 'a') + "\"}";
    const EventCase cases[] = {
        {R"({"name":"login"})", true, ""},
        {R"({"name":"ADS_INTERSTITIAL_COMPLETE","params":{"location":"home","n":3,"x":0.5},"timeMs":5})", true, ""},
        {longValue.c_str(), true, "location"},
        {longName.c_str(), false, "1-40"},
        {R"({"name":"9lives"})", false, "letter"},
        {R"({"name":"has space"})", false, "letters, digits"},
        {R"({"name":"firebase_thing"})", false, "reserved"},
        {manyParams.c_str(), false, "25"},
        {R"({"name":"flag","params":{"on":true}})", false, "strings, integers or reals"},
        {R"({"name":"nested","params":{"o":{"a":1}}})", false, "strings, integers or reals"},
        {R"({"name":"badparam","params":{"ga_x":1}})", false, "reserved"},
        {R"({"params":{}})", false, "string name"},
        {R"("just text")", false, "string name"},
    };
    std::string batch = "{\"userId\":\"device-1\",\"events\":[";
    for (std::size_t i = 0; i < std::size(cases); ++i) batch += (i ? "," : "") + std::string(cases[i].event);
    batch += "]}";
    const engine::json::ParseResult body = engine::json::Parse(batch);
    ASSERT_TRUE(body) << body.error.Describe();

    Result<BatchReport> report = service.IngestEvents(body.value, "");
    ASSERT_TRUE(report) << report.GetStatus().Message();
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const EventCase& c = cases[i];
        accepted += c.accepted ? 1 : 0;
        const auto& notes = c.accepted ? report.Value().trimmed : report.Value().rejected;
        auto note = std::find_if(notes.begin(), notes.end(), [&](const BatchReport::Note& n) { return n.index == i; });
        if (*c.reason == '\0') {
            EXPECT_EQ(note, notes.end()) << c.event;
            continue;
        }
        ASSERT_NE(note, notes.end()) << c.event;
        EXPECT_NE(note->text.find(c.reason), std::string::npos) << c.event << " -> " << note->text;
    }
    EXPECT_EQ(report.Value().accepted, accepted);

    const AnalyticsCounts counts = database.Storage().Analytics().Counts().Value();
    ASSERT_EQ(counts.events.size(), 3u);
    const std::string text = AnalyticsReport::Format(counts);
    EXPECT_NE(text.find("ADS_INTERSTITIAL_COMPLETE"), std::string::npos);
    EXPECT_EQ(text.find("firebase_thing"), std::string::npos);
}

TEST(AnalyticsServiceTest, RefusesWholeBatchesOverTheLimitAndTrimsCrashMessages) {
    testing::TempDatabase database;
    ASSERT_TRUE(database.Open());
    ManualClock clock(1000);
    AnalyticsService service(database.Storage().Analytics(), clock);

    Value events = Value::MakeArray();
    for (std::size_t i = 0; i <= AnalyticsService::kMaxEventsPerBatch; ++i) {
        Value event = Value::MakeObject();
        event.Set("name", "e");
        events.Push(std::move(event));
    }
    Value body = Value::MakeObject();
    body.Set("events", events);
    EXPECT_EQ(service.IngestEvents(body, "").GetStatus().Code(), StatusCode::InvalidArgument);
    body.Set("userId", 42);
    EXPECT_EQ(service.IngestEvents(body, "").GetStatus().Code(), StatusCode::InvalidArgument);

    const engine::json::ParseResult crashes = engine::json::Parse(
        "{\"entries\":[{\"kind\":\"exception\",\"message\":\"" + std::string(5000, 'e') +
        "\"},{\"kind\":\"log\",\"message\":\"[FirebaseDB] x\"},{\"kind\":\"other\",\"message\":\"m\"}]}");
    Result<BatchReport> report = service.IngestCrashes(crashes.value, "");
    ASSERT_TRUE(report);
    EXPECT_EQ(report.Value().accepted, 2u);
    ASSERT_EQ(report.Value().rejected.size(), 1u);
    EXPECT_EQ(report.Value().rejected[0].index, 2u);
    ASSERT_EQ(report.Value().trimmed.size(), 1u);
    const AnalyticsCounts counts = database.Storage().Analytics().Counts().Value();
    EXPECT_EQ(counts.crashExceptions, 1);
    EXPECT_EQ(counts.crashLogs, 1);
}

// `count` events named `name` for `userId`, each with a parameter of `valueLength` characters.
Value Batch(const std::string& userId, const std::string& name, int count, std::size_t valueLength = 1) {
    Value events = Value::MakeArray();
    for (int i = 0; i < count; ++i) {
        Value params = Value::MakeObject();
        params.Set("v", std::string(valueLength, 'v'));
        Value event = Value::MakeObject();
        event.Set("name", name);
        event.Set("params", std::move(params));
        events.Push(std::move(event));
    }
    Value body = Value::MakeObject();
    body.Set("userId", userId);
    body.Set("events", std::move(events));
    return body;
}

std::int64_t StoredEvents(testing::TempDatabase& database) {
    const AnalyticsCounts counts = database.Storage().Analytics().Counts().Value();
    std::int64_t total = 0;
    for (const auto& [name, count] : counts.events) total += count;
    return total;
}

TEST(AnalyticsServiceTest, QuotasPerUserAndAddressRefuseWholeBatchesWithinTheWindow) {
    testing::TempDatabase database;
    ASSERT_TRUE(database.Open());
    ManualClock clock(1'000'000);
    AnalyticsLimits limits;
    limits.windowSeconds = 60;
    limits.userEvents = 10;
    limits.userBytes = 1'000;
    limits.addressEvents = 14;
    limits.addressBytes = 100'000;
    AnalyticsService service(database.Storage().Analytics(), clock, limits);

    struct Step {
        std::int64_t atMs;  // after the start
        const char* userId;
        const char* address;
        int events;
        std::size_t valueLength;
        const char* refusedFor;  // "" when stored
    };
    // Each event of value length 1 weighs 11 bytes: name "e" and {"v":"v"}; of length 100, 110.
    const Step steps[] = {
        {0, "a", "10.0.0.1", 6, 1, ""},
        {0, "a", "10.0.0.1", 5, 1, "this userId"},     // 11 events for a
        {0, "a", "10.0.0.1", 4, 1, ""},                // exactly 10
        {0, "b", "10.0.0.1", 5, 1, "this address"},    // 15 events from the address
        {0, "b", "10.0.0.2", 4, 1, ""},                // another address, another share
        {0, "c", "10.0.0.3", 10, 100, "this userId"},  // 10 events but 1100 bytes
        {0, "c", "10.0.0.3", 9, 100, ""},              // 990 bytes
        {59'999, "a", "10.0.0.9", 1, 1, "this userId"},
        {60'000, "a", "10.0.0.9", 10, 1, ""},  // the first batches have left the window
        {60'000, "", "10.0.0.1", 14, 1, ""},   // so has the address's share; no userId: no user share
        {60'000, "", "10.0.0.1", 1, 1, "this address"},
    };
    std::int64_t stored = 0;
    for (const Step& step : steps) {
        clock.Set(1'000'000 + step.atMs);
        const Result<BatchReport> report =
            service.IngestEvents(Batch(step.userId, "e", step.events, step.valueLength), step.address);
        const std::string what = std::string(step.userId) + "@" + step.address + " +" + std::to_string(step.events);
        if (*step.refusedFor == '\0') {
            ASSERT_TRUE(report) << what << ": " << report.GetStatus().Message();
            stored += step.events;
        } else {
            ASSERT_FALSE(report) << what;
            EXPECT_EQ(report.GetStatus().Code(), StatusCode::ResourceExhausted) << what;
            EXPECT_NE(report.GetStatus().Message().find(step.refusedFor), std::string::npos)
                << what << ": " << report.GetStatus().Message();
        }
        EXPECT_EQ(StoredEvents(database), stored) << what;
    }

    // Crash entries draw on the same shares.
    const engine::json::ParseResult crash =
        engine::json::Parse(R"({"userId":"a","entries":[{"kind":"log","message":"m"}]})");
    EXPECT_EQ(service.IngestCrashes(crash.value, "10.0.0.9").GetStatus().Code(), StatusCode::ResourceExhausted);
    EXPECT_EQ(service.IngestCrashes(crash.value, "10.0.0.8").GetStatus().Code(), StatusCode::ResourceExhausted);
    clock.Advance(60'000);
    EXPECT_TRUE(service.IngestCrashes(crash.value, "10.0.0.9"));
}

TEST(AnalyticsServiceTest, RowsOlderThanTheRetentionArePrunedAsUploadsArrive) {
    testing::TempDatabase database;
    ASSERT_TRUE(database.Open());
    const std::int64_t day = 86'400'000;
    ManualClock clock(100 * day);
    AnalyticsLimits limits;
    limits.retentionDays = 1;
    AnalyticsService service(database.Storage().Analytics(), clock, limits);
    const engine::json::ParseResult crash =
        engine::json::Parse(R"({"userId":"a","entries":[{"kind":"exception","message":"m"}]})");

    ASSERT_TRUE(service.IngestEvents(Batch("a", "first", 2), ""));
    ASSERT_TRUE(service.IngestCrashes(crash.value, ""));
    clock.Advance(day / 2);
    ASSERT_TRUE(service.IngestEvents(Batch("a", "second", 3), ""));
    clock.Advance(day / 2 + day / 24);  // the first rows are now a day and an hour old
    ASSERT_TRUE(service.IngestEvents(Batch("a", "third", 1), ""));

    const AnalyticsCounts counts = database.Storage().Analytics().Counts().Value();
    const std::vector<std::pair<std::string, std::int64_t>> expected = {{"second", 3}, {"third", 1}};
    EXPECT_EQ(counts.events, expected);
    EXPECT_EQ(counts.crashExceptions, 0);
}

}  // namespace
}  // namespace server
