// Posting, the three boards and their periods, the top ten against the own rank, account deletion.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/leaderboard/Board.h"
#include "server/storage/Storage.h"
#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

using engine::json::Value;

// Plays scores through the HTTP API and checks what the Global, Weekly and Monthly boards return.
// The server's clock is set and advanced by hand, so period changes and the order among ties do
// not depend on real time. KeyAt names the period for a given moment, and Ids reduces a board to
// its player ids for comparing order. The last test deletes an account and checks that its
// entries, data and tokens are gone.
constexpr const char* kRank = "a25hUnRlR2VsYmFsbGFj";
constexpr const char* kDelete = "pqTpPGK5BFiaEWEiGwQecORq";

// Sunday 2024-03-31 23:59:00 UTC: one minute before a new week and a new month.
constexpr std::int64_t kSundayEndOfMarch = 1'711'929'540'000;

std::string KeyAt(Board board, std::int64_t nowMs) { return Boards::SessionKey(board, nowMs); }

std::vector<std::string> Ids(const Value& documents) {
    std::vector<std::string> ids;
    for (const Value& document : documents.Elements()) ids.push_back(document.Find("id")->AsString());
    return ids;
}

TEST(LeaderboardProtocolTest, BoardsFollowTheirPeriodsAcrossAMondayAndAMonthEnd) {
    TestServer server;
    // Set before Start and before any sign-in, so everything in this test happens on one timeline.
    server.Clock().Set(kSundayEndOfMarch);
    server.Start();
    const Player alice = server.SignInAnonymous();
    const Player bob = server.SignInDev("bob");

    ASSERT_EQ(server.PostScore(alice, 9, "Alice").status, 200);
    ASSERT_EQ(server.PostScore(bob, 4, "Bob").status, 200);
    const std::int64_t before = server.Clock().NowMs();

    server.Clock().Advance(60'000);  // Monday 2024-04-01 00:00:00
    const std::int64_t after = server.Clock().NowMs();
    // Confirms that the step really crossed both boundaries; otherwise the checks for empty boards
    // below would mean nothing.
    ASSERT_NE(KeyAt(Board::Weekly, before), KeyAt(Board::Weekly, after));
    ASSERT_NE(KeyAt(Board::Monthly, before), KeyAt(Board::Monthly, after));

    // New periods start empty; the global board keeps everything.
    EXPECT_EQ(server.Rank(alice, "Weekly").Find("rank")->AsInt64(), -1);
    EXPECT_EQ(server.Rank(alice, "Monthly").Find("rank")->AsInt64(), -1);
    EXPECT_EQ(server.Rank(alice, "Global").Find("score")->AsInt64(), 9);

    // Bob is alone in the new week, so rank 0, but on the global board Alice's 9 stays ahead of
    // his 6, so rank 1.
    ASSERT_EQ(server.PostScore(bob, 6, "Bob").status, 200);
    EXPECT_EQ(server.Rank(bob, "Weekly").Find("rank")->AsInt64(), 0);
    EXPECT_EQ(server.Rank(bob, "Global").Find("rank")->AsInt64(), 1);
    EXPECT_EQ(server.Rank(bob, "Global").Find("score")->AsInt64(), 6);

    // A past period stays readable under its old key, and Bob's later post has not touched it.
    EXPECT_EQ(Ids(server.Top(bob, "Weekly", KeyAt(Board::Weekly, before))),
              (std::vector<std::string>{alice.playerId, bob.playerId}));
    EXPECT_EQ(Ids(server.Top(bob, "Weekly", KeyAt(Board::Weekly, after))), (std::vector<std::string>{bob.playerId}));
    EXPECT_EQ(Ids(server.Top(bob, "Monthly", KeyAt(Board::Monthly, after))), (std::vector<std::string>{bob.playerId}));
    const Value global = server.Top(bob, "Global", "1");
    ASSERT_EQ(global.Size(), 2u);
    // Comparing the dumped text fixes the member order as well as the values.
    EXPECT_EQ(global.At(1).Find("fields")->Dump(), R"({"Name":"Bob","Value":6,"CountryCode":"US"})");
    // The old week's entry keeps the value it had then.
    EXPECT_EQ(server.Top(bob, "Weekly", KeyAt(Board::Weekly, before)).At(1).Find("fields")->Find("Value")->AsInt(), 4);
}

TEST(LeaderboardProtocolTest, TopTenAndOwnRanksAgree) {
    TestServer server;
    server.Start();
    // Sorted, the first ten are 12, 9, 9, 9, 8, 7, 6, 5, 5, 5. Ties on 9 and 5 test the shared
    // ranks, and the last 5 sits right at the edge of the list.
    const std::int64_t values[] = {3, 9, 5, 9, 1, 7, 5, 12, 5, 2, 8, 9, 0, 4, 6};
    std::vector<Player> players;
    for (std::int64_t value : values) {
        players.push_back(server.SignInAnonymous());
        ASSERT_EQ(server.PostScore(players.back(), value).status, 200);
        server.Clock().Advance(1000);  // who reached a value first comes first among ties
    }
    const Value top = server.Top(players[0], "Global", "1");
    ASSERT_EQ(top.Size(), 10u);
    std::int64_t previous = 1 << 30;
    for (std::size_t position = 0; position < top.Size(); ++position) {
        const Value& document = top.At(position);
        const std::int64_t value = document.Find("fields")->Find("Value")->AsInt64();
        EXPECT_LE(value, previous);
        previous = value;
        std::int64_t higher = 0;
        // A rank is the number of strictly higher values, so ties share it. For 5 there are seven
        // (12, three 9s, 8, 7, 6), so positions 7, 8 and 9 all have rank 7.
        for (std::int64_t other : values) higher += other > value ? 1 : 0;
        const auto owner = std::find_if(players.begin(), players.end(),
                                        [&](const Player& p) { return p.playerId == document.Find("id")->AsString(); });
        // Must stop the test on failure, because owner is dereferenced next.
        ASSERT_NE(owner, players.end());
        EXPECT_EQ(server.Rank(*owner, "Global").Find("rank")->AsInt64(), higher) << "position " << position;
    }
    // The three players on 9 appear in the order they reached it.
    EXPECT_EQ(top.At(1).Find("id")->AsString(), players[1].playerId);
    EXPECT_EQ(top.At(2).Find("id")->AsString(), players[3].playerId);
    EXPECT_EQ(top.At(3).Find("id")->AsString(), players[11].playerId);
    // Outside the top ten: the value 0 is beaten by everyone else.
    EXPECT_EQ(server.Rank(players[12], "Global").Find("rank")->AsInt64(), 14);

    // An unknown board name is answered with HTTP 200; the failure is in the result, as false with
    // an error text.
    Value unknown = Value::MakeObject();
    unknown.Set("leaderboard", "Daily");
    unknown.Set("userId", players[0].playerId);
    const Reply reply = server.Call(kRank, unknown, players[0].accessToken);
    ASSERT_EQ(reply.status, 200);
    EXPECT_FALSE(reply.json.Find("result")->Find("result")->AsBool());
    EXPECT_TRUE(reply.json.Find("result")->Find("error")->IsString());
}

TEST(LeaderboardProtocolTest, PostKeepsTheHighestValue) {
    TestServer server;
    server.Start();
    const Player player = server.SignInAnonymous();
    // The value and the name follow different rules: posting 4, 8, 6 leaves the highest value, 8,
    // but the name sent last, "Name6".
    for (std::int64_t value : {4, 8, 6}) ASSERT_EQ(server.PostScore(player, value, "Name" + std::to_string(value)).status, 200);
    const Value top = server.Top(player, "Monthly", KeyAt(Board::Monthly, server.Clock().NowMs()));
    ASSERT_EQ(top.Size(), 1u);
    EXPECT_EQ(top.At(0).Find("fields")->Dump(), R"({"Name":"Name6","Value":8,"CountryCode":"US"})");
}

TEST(LeaderboardProtocolTest, DeleteAccountRemovesItsEntriesDataAndTokens) {
    TestServer server;
    server.Start();
    const Player alice = server.SignInDev("alice");
    const Player bob = server.SignInDev("bob");
    ASSERT_EQ(server.PostScore(alice, 9).status, 200);
    ASSERT_EQ(server.PostScore(bob, 5).status, 200);
    Value write = Value::MakeObject();
    write.Set("path", "UserData/" + alice.playerId + "/Data");
    write.Set("value", "save");
    ASSERT_EQ(server.Post("/v1/data/set", write, alice.accessToken).status, 200);

    Value data = Value::MakeObject();
    // Deletion takes the uid, while data paths and board entries use the playerId.
    data.Set("userId", alice.uid);
    const Reply deleted = server.Call(kDelete, data, alice.accessToken);
    ASSERT_EQ(deleted.status, 200) << deleted.body;
    EXPECT_TRUE(deleted.json.Find("result")->Find("result")->AsBool());

    // The token was good a moment ago; it stops working because its account is gone.
    EXPECT_EQ(server.Get("/v1/auth/user", alice.accessToken).status, 401);
    EXPECT_EQ(Ids(server.Top(bob, "Global", "1")), (std::vector<std::string>{bob.playerId}));
    EXPECT_EQ(server.Rank(bob, "Global").Find("rank")->AsInt64(), 0);
    // Signing in again makes a new, empty account.
    const Player reborn = server.SignInDev("alice");
    // The same dev identity gets a new uid, so nothing of the deleted account comes back with it.
    EXPECT_NE(reborn.uid, alice.uid);
    Value read = Value::MakeObject();
    read.Set("path", "UserData/" + reborn.playerId);
    EXPECT_FALSE(server.Post("/v1/data/get", read, reborn.accessToken).json.Find("exists")->AsBool());
    // Looks in the storage itself, since Alice's old token no longer works and no other player may
    // read that path.
    EXPECT_FALSE(server.Instance().GetStorage().DataTree().Read("UserData/" + alice.playerId).Value());
}

}  // namespace
}  // namespace server::testing
