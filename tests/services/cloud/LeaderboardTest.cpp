/*
 * Checks the leaderboard from both ends: scores go in through callable functions and come out
 * through a Firestore query or a rank call. The first test posts as raw HTTP players and uses the
 * SDK only to read the ordered list. The second makes its calls through the SDK as one player and
 * looks at how results and refusals arrive. The user id in a payload has to be that of the
 * signed-in caller, so each post or rank call that should succeed is made by the player it names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/cloud/Firestore.h"
#include "services/cloud/Functions.h"
#include "tests/services/cloud/CloudTestBackend.h"

namespace services::cloud {
namespace {

using engine::json::Value;
using testing::CloudClient;
using testing::CloudTestBackend;

// These names are sent as they stand, as the last path segment in CallRaw, and have to match the
// backend's exactly; a name it does not know ends in NotFound.
constexpr const char* kPostFunction = "c2Vyb2NTdGVTZWxiYWxsYWM";
constexpr const char* kRankFunction = "a25hUnRlR2VsYmFsbGFj";

// `score` is a Value and not an int so that a test can also send a wrong type, such as the string
// "9" among the refused calls below.
Value PostData(const std::string& playerId, const Value& score, const std::string& name) {
    Value data = Value::MakeObject();
    data.Set("userId", playerId);
    data.Set("userName", name);
    data.Set("countryCode", "DE");
    data.Set("score", score);
    return data;
}

Value RankData(const std::string& board, const std::string& playerId) {
    Value data = Value::MakeObject();
    data.Set("leaderboard", board);
    data.Set("userId", playerId);
    return data;
}

TEST(LeaderboardTest, TopTenComesOrderedFromTheServer) {
    CloudTestBackend backend;
    // Twelve players post 0..11 in turn, then the first two post 11 too: ties go by who was first.
    std::vector<CloudTestBackend::RawPlayer> players;
    for (int i = 0; i < 12; ++i) {
        players.push_back(backend.SignInRaw());
        // The backend's clock stands still unless moved. Without this step the posts would share
        // one time, and nothing would show who reached 11 first.
        backend.Clock().Advance(1000);
        const Value data = PostData(players.back().playerId, i, "p" + std::to_string(i));
        ASSERT_EQ(backend.CallRaw(players.back(), kPostFunction, data).status, 200);
    }
    // Player 11 posted 11 at second 12; player 0 now goes from 0 to 11 at second 13 and player 1
    // from 1 to 11 at second 14. The new scores replace the old ones, so each player still has one
    // entry.
    for (int i = 0; i < 2; ++i) {
        backend.Clock().Advance(1000);
        const Value data = PostData(players[i].playerId, 11, "p" + std::to_string(i));
        ASSERT_EQ(backend.CallRaw(players[i], kPostFunction, data).status, 200);
    }

    CloudClient client(backend.Url());
    const std::optional<User> reader = client.SignInAnonymously();
    ASSERT_TRUE(reader.has_value());
    const CloudTask<QuerySnapshot> query = client.Wait(client.GetApp()
                                                           .GetFirestore()
                                                           .Collection("Leaderboard/Global/Session/1/Score")
                                                           .OrderByDescending("Value")
                                                           .Limit(10)
                                                           .GetSnapshotAsync());
    ASSERT_TRUE(query.IsCompletedSuccessfully()) << query.Exception().ToString();
    const std::vector<DocumentSnapshot>& documents = query.Result().Documents();
    // An assertion and not an expectation, because the loop below uses the document count to index
    // expectedPlayers.
    ASSERT_EQ(documents.size(), 10u);
    // Three players hold 11, in the order 11, 0, 1 by time. Players 10 down to 4 follow with their
    // own index as score, which makes ten; players 3 and 2 fall outside the limit.
    const std::vector<int> expectedPlayers = {11, 0, 1, 10, 9, 8, 7, 6, 5, 4};
    for (std::size_t i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(i);
        const int player = expectedPlayers[i];
        EXPECT_EQ(documents[i].Id(), players[player].playerId);
        EXPECT_EQ(documents[i].Path(), "Leaderboard/Global/Session/1/Score/" + players[player].playerId);
        // Players 0 and 1 show their second post; for the others the score equals the index.
        EXPECT_EQ(documents[i].GetValue("Value").AsInt64(), player <= 1 ? 11 : player);
        EXPECT_EQ(documents[i].GetValue("Name").AsString(), "p" + std::to_string(player));
        EXPECT_EQ(documents[i].GetValue("CountryCode").AsString(), "DE");
    }

    // An order the backend does not offer.
    const CloudTask<QuerySnapshot> ascending = client.Wait(client.GetApp()
                                                               .GetFirestore()
                                                               .Collection("Leaderboard/Global/Session/1/Score")
                                                               .OrderByDescending("Name")
                                                               .GetSnapshotAsync());
    // The refusal arrives through the task, not as an exception thrown while the query is put
    // together.
    ASSERT_TRUE(ascending.IsFaulted());
    EXPECT_EQ(ascending.Exception().code, ErrorCode::Unimplemented);
}

TEST(FunctionsTest, ResultsAndCanonicalErrors) {
    CloudTestBackend backend;
    CloudClient client(backend.Url());
    const std::optional<User> user = client.SignInAnonymously();
    ASSERT_TRUE(user.has_value());
    // A real second player, so that the refusals below are about whose id it is and not about an
    // id nobody has.
    const CloudTestBackend::RawPlayer other = backend.SignInRaw();
    Functions& functions = client.GetApp().GetFunctions();

    const CloudTask<HttpsCallableResult> post =
        client.Wait(functions.GetHttpsCallable(kPostFunction).CallAsync(PostData(user->PlayerId(), 7, "me")));
    ASSERT_TRUE(post.IsCompletedSuccessfully()) << post.Exception().ToString();
    EXPECT_EQ(post.Result().Data().Dump(), R"({"result":true})");

    const CloudTask<HttpsCallableResult> rank =
        client.Wait(functions.GetHttpsCallable(kRankFunction).CallAsync(RankData("Weekly", user->PlayerId())));
    ASSERT_TRUE(rank.IsCompletedSuccessfully()) << rank.Exception().ToString();
    // The post named no board, yet its 7 shows up under "Weekly", so one post feeds that board
    // too. Ranks count from zero: the only player with a score has rank 0.
    EXPECT_EQ(rank.Result().Data().Dump(), R"({"result":true,"body":{"rank":0,"score":7}})");

    // The call itself succeeds here and the refusal sits in the data as `result` false. A caller
    // has to check both the task and that field.
    const CloudTask<HttpsCallableResult> unknownBoard =
        client.Wait(functions.GetHttpsCallable(kRankFunction).CallAsync(RankData("Daily", user->PlayerId())));
    ASSERT_TRUE(unknownBoard.IsCompletedSuccessfully()) << "a function's own refusal is a result";
    EXPECT_EQ(unknownBoard.Result().Data().Find("result")->AsBool(true), false);

    // In contrast to the unknown board, these end as faulted tasks with an error code. The last
    // two rows differ on purpose: a well-formed but unknown name gives NotFound, while one
    // containing slashes is turned down for its form with InvalidArgument.
    const struct {
        const char* name;
        std::string function;
        Value data;
        ErrorCode expected;
    } refused[] = {
        {"another player's id", kPostFunction, PostData(other.playerId, 9, "me"), ErrorCode::PermissionDenied},
        {"another player's rank", kRankFunction, RankData("Global", other.playerId), ErrorCode::PermissionDenied},
        {"a string score", kPostFunction, PostData(user->PlayerId(), "9", "me"), ErrorCode::InvalidArgument},
        {"an unknown function", "bm9zdWNoZnVuY3Rpb24", Value::MakeObject(), ErrorCode::NotFound},
        {"a name that is no path segment", "a/../b", Value::MakeObject(), ErrorCode::InvalidArgument},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Each call is made and awaited before the next one starts, so a failure under a trace
        // name belongs to that row alone.
        const CloudTask<HttpsCallableResult> call =
            client.Wait(functions.GetHttpsCallable(c.function).CallAsync(c.data));
        ASSERT_TRUE(call.IsFaulted());
        EXPECT_EQ(call.Exception().code, c.expected) << call.Exception().ToString();
        // The code is what a program acts on; this makes sure that each refusal also brings some
        // text to log or show.
        EXPECT_FALSE(call.Exception().message.empty());
    }
}

}  // namespace
}  // namespace services::cloud
