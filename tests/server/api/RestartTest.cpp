// A restarted server answers from the same file at once: entries, ranks, accounts and sessions.
#include <gtest/gtest.h>

#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

TEST(RestartTest, EntriesRanksAndSessionsSurviveARestart) {
    TestServer server;
    server.Start();
    std::vector<Player> players;
    for (std::int64_t value : {5, 11, 8, 11, 2}) {
        players.push_back(server.SignInAnonymous());
        ASSERT_EQ(server.PostScore(players.back(), value).status, 200);
        server.Clock().Advance(1000);  // the two players on 11 are ordered by who got there first
    }
    server.Restart();

    const std::int64_t expectedRanks[] = {3, 0, 2, 0, 4};
    for (std::size_t i = 0; i < players.size(); ++i) {
        // The access tokens of before still verify: the keys live beside the database.
        EXPECT_EQ(server.Rank(players[i], "Global").Find("rank")->AsInt64(), expectedRanks[i]) << i;
    }
    const engine::json::Value top = server.Top(players[0], "Global", "1");
    ASSERT_EQ(top.Size(), 5u);
    EXPECT_EQ(top.At(0).Find("id")->AsString(), players[1].playerId);
    EXPECT_EQ(top.At(4).Find("id")->AsString(), players[4].playerId);
    ASSERT_EQ(server.PostScore(players[4], 12).status, 200);
    EXPECT_EQ(server.Rank(players[4], "Global").Find("rank")->AsInt64(), 0);
}

}  // namespace
}  // namespace server::testing
