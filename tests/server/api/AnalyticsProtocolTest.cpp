// Analytics and crash-log uploads over HTTP, and the report that counts them.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/json/Parse.h"
#include "server/api/Cli.h"
#include "server/storage/Storage.h"
#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

// Sends one mixed batch of events and one of crash entries to a running server, then runs the
// report command on the same database and looks for the matching counts. A bad event costs only
// itself: of the five sent, index 3 is rejected and the other four are accepted.
TEST(AnalyticsProtocolTest, UploadsAreCheckedStoredAndReported) {
    TestServer server;
    server.Start();
    // The raw literal before longValue ends just after the value's opening quote, so these 120
    // characters land inside the JSON string.
    const std::string longValue(120, 'x');
    const Reply events = server.PostText(
        "/v1/analytics/events",
        R"({"userId":"0123456789abcdef","events":[{"name":"login"},{"name":"user_play_SS20"},)"
        R"({"name":"ADS_REWARD_COMPLETE","params":{"location":")" + longValue + R"("}},)"
        R"({"name":"ad_views_inters_5_and_far_too_long_for_the_limit"},{"name":"login"}]})");
    ASSERT_EQ(events.status, 200) << events.body;
    EXPECT_EQ(events.json.Find("accepted")->AsInt(), 4);
    ASSERT_EQ(events.json.Find("rejected")->Size(), 1u);
    EXPECT_EQ(events.json.Find("rejected")->At(0).Find("index")->AsInt(), 3);
    // An overlong parameter value is cut and its event kept, so event 2 counts as accepted and is
    // listed here too.
    ASSERT_EQ(events.json.Find("trimmed")->Size(), 1u);
    EXPECT_EQ(events.json.Find("trimmed")->At(0).Find("param")->AsString(), "location");

    const Reply crashes = server.PostText(
        "/v1/analytics/crashes",
        R"({"entries":[{"kind":"log","message":"[FirebaseDB] GetTopLeaderboard - GetSnapshotAsync - task.IsFaulted"},)"
        R"({"kind":"exception","message":"System.Exception: boom"}]})");
    ASSERT_EQ(crashes.status, 200) << crashes.body;
    EXPECT_EQ(crashes.json.Find("accepted")->AsInt(), 2);
    EXPECT_EQ(server.PostText("/v1/analytics/events", R"({"events":{}})").status, 400);

    std::ostringstream out, err;
    // The server has not been stopped, so the command must be able to read a database that is in
    // use.
    ASSERT_EQ(Cli::Run({"analytics", "report", "--db", server.Options().databasePath}, out, err, [](Server&) {}), 0)
        << err.str();
    const std::string report = out.str();
    // "login" was sent at index 0 and 4, hence 2.
    EXPECT_NE(report.find("login                                               2"), std::string::npos) << report;
    EXPECT_NE(report.find("ADS_REWARD_COMPLETE"), std::string::npos);
    EXPECT_NE(report.find("crash exceptions                                    1"), std::string::npos) << report;
}

TEST(AnalyticsProtocolTest, ADeletedAccountTakesItsAnalyticsWithIt) {
    TestServer server;
    server.Start();
    const Player leaving = server.SignInAnonymous();
    const Player staying = server.SignInAnonymous();
    auto upload = [&](const std::string& path, const std::string& userId, const std::string& list) {
        const Reply reply = server.PostText(path, "{\"userId\":\"" + userId + "\"," + list + "}");
        ASSERT_EQ(reply.status, 200) << reply.body;
    };
    const std::string events = R"("events":[{"name":"login"}])";
    const std::string entries = R"("entries":[{"kind":"exception","message":"boom"}])";
    upload("/v1/analytics/events", leaving.playerId, events);  // the game's own: its device id
    upload("/v1/analytics/events", leaving.uid, events);
    upload("/v1/analytics/crashes", leaving.playerId, entries);
    upload("/v1/analytics/events", staying.playerId, events);
    upload("/v1/analytics/crashes", staying.uid, entries);

    engine::json::Value data = engine::json::Value::MakeObject();
    data.Set("userId", leaving.uid);
    ASSERT_EQ(server.Call("pqTpPGK5BFiaEWEiGwQecORq", data, leaving.accessToken).status, 200);

    const AnalyticsCounts counts = server.Instance().GetStorage().Analytics().Counts().Value();
    const std::vector<std::pair<std::string, std::int64_t>> left = {{"login", 1}};
    EXPECT_EQ(counts.events, left);
    EXPECT_EQ(counts.crashExceptions, 1);
}

}  // namespace
}  // namespace server::testing
