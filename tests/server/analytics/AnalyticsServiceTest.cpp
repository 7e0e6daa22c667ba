/*
 * Feeds JSON batches to the analytics service over a temporary database and checks both the report
 * it returns and the counts it stores. Faulty entries are refused one by one while the rest of the
 * batch is kept, but a fault in the batch itself refuses it whole. The report's notes name an
 * entry by its position in the batch, and the tests use this to match notes to their input.
 */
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
    // Builds p0 to p25, 26 parameters and so one more than the 25 allowed. The comma goes before
    // each but the first.
    for (int i = 0; i < 26; ++i) manyParams += (i ? ",\"p" : "\"p") + std::to_string(i) + "\":1";
    manyParams += "}}";
    // A value of 101 characters is trimmed and its event kept, while a name of 41 characters, one
    // over the limit, refuses the event.
    const std::string longValue = "{\"name\":\"long\",\"params\":{\"location\":\"" + std::string(101, 'v') + "\"}}";
    const std::string longName = "{\"name\":\"" + std::string(41, 'a') + "\"}";
    // The rows point into the three strings above, which must stay alive and unchanged while the
    // table is in use.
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
    // Keeps the order of the table, so that row i becomes event i and its note can be found by
    // that index.
    for (std::size_t i = 0; i < std::size(cases); ++i) batch += (i ? "," : "") + std::string(cases[i].event);
    batch += "]}";
    const engine::json::ParseResult body = engine::json::Parse(batch);
    ASSERT_TRUE(body) << body.error.Describe();

    Result<BatchReport> report = service.IngestEvents(body.value);
    ASSERT_TRUE(report) << report.GetStatus().Message();
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const EventCase& c = cases[i];
        accepted += c.accepted ? 1 : 0;
        // Picks the list in which this row's note should be, if it has one.
        const auto& notes = c.accepted ? report.Value().trimmed : report.Value().rejected;
        auto note = std::find_if(notes.begin(), notes.end(), [&](const BatchReport::Note& n) { return n.index == i; });
        if (*c.reason == '\0') {
            EXPECT_EQ(note, notes.end()) << c.event;
            continue;
        }
        // Stops the test before the iterator is dereferenced when the expected note is missing.
        ASSERT_NE(note, notes.end()) << c.event;
        EXPECT_NE(note->text.find(c.reason), std::string::npos) << c.event << " -> " << note->text;
    }
    EXPECT_EQ(report.Value().accepted, accepted);

    const AnalyticsCounts counts = database.Storage().Analytics().Counts().Value();
    // Only the three accepted names are stored: the plain one, the one with parameters and the
    // trimmed one. None of the refused events leaves a count.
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
    // The <= makes one event more than the limit. Each is valid alone, so the size of the batch is
    // what gets it refused.
    for (std::size_t i = 0; i <= AnalyticsService::kMaxEventsPerBatch; ++i) {
        Value event = Value::MakeObject();
        event.Set("name", "e");
        events.Push(std::move(event));
    }
    Value body = Value::MakeObject();
    body.Set("events", events);
    EXPECT_EQ(service.IngestEvents(body).GetStatus().Code(), StatusCode::InvalidArgument);
    body.Set("userId", 42);
    EXPECT_EQ(service.IngestEvents(body).GetStatus().Code(), StatusCode::InvalidArgument);

    // Three entries: an exception with a message of 5000 characters, a log line, and a kind that
    // is not accepted.
    const engine::json::ParseResult crashes = engine::json::Parse(
        "{\"entries\":[{\"kind\":\"exception\",\"message\":\"" + std::string(5000, 'e') +
        "\"},{\"kind\":\"log\",\"message\":\"[FirebaseDB] x\"},{\"kind\":\"other\",\"message\":\"m\"}]}");
    Result<BatchReport> report = service.IngestCrashes(crashes.value);
    ASSERT_TRUE(report);
    EXPECT_EQ(report.Value().accepted, 2u);
    ASSERT_EQ(report.Value().rejected.size(), 1u);
    // Counted from 0, so 2 is the entry of kind "other".
    EXPECT_EQ(report.Value().rejected[0].index, 2u);
    // The long message is shortened and its entry still accepted, so the exception is in both the
    // trimmed list and the stored counts.
    ASSERT_EQ(report.Value().trimmed.size(), 1u);
    const AnalyticsCounts counts = database.Storage().Analytics().Counts().Value();
    EXPECT_EQ(counts.crashExceptions, 1);
    EXPECT_EQ(counts.crashLogs, 1);
}

}  // namespace
}  // namespace server
