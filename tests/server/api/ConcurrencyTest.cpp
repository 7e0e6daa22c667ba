// Many clients posting at once, for the same and for different players.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "tests/server/api/TestServer.h"

namespace server::testing {
namespace {

TEST(ConcurrencyTest, EveryPlayerEndsWithTheirHighestAndRanksAreAPermutation) {
    TestServer server;
    server.Options().threads = 16;
    server.Start();
    constexpr int kPlayers = 40;
    constexpr int kClients = 12;
    std::vector<Player> players;
    for (int i = 0; i < kPlayers; ++i) players.push_back(server.SignInAnonymous());

    // Every client posts once for every player, in its own random order, so each player's posts
    // arrive from all clients at once. Player i's highest value is i + 1, sent by one client; the
    // others send lower values.
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&, client] {
            std::mt19937 random(static_cast<unsigned>(client));
            std::vector<int> order(kPlayers);
            for (int i = 0; i < kPlayers; ++i) order[i] = i;
            std::shuffle(order.begin(), order.end(), random);
            for (int player : order) {
                const int value = player % kClients == client ? player + 1 : static_cast<int>(random() % (player + 1));
                if (server.PostScore(players[player], value).status != 200) ++failures;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    ASSERT_EQ(failures.load(), 0);

    std::vector<std::int64_t> ranks;
    for (int i = 0; i < kPlayers; ++i) {
        const engine::json::Value rank = server.Rank(players[i], "Weekly");
        EXPECT_EQ(rank.Find("score")->AsInt64(), i + 1) << "player " << i;
        ranks.push_back(rank.Find("rank")->AsInt64());
    }
    std::vector<std::int64_t> sorted = ranks;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < kPlayers; ++i) EXPECT_EQ(sorted[i], i);
    EXPECT_EQ(ranks.back(), 0);
    const engine::json::Value top = server.Top(players[0], "Global", "1");
    ASSERT_EQ(top.Size(), 10u);
    EXPECT_EQ(top.At(0).Find("id")->AsString(), players.back().playerId);
}

}  // namespace
}  // namespace server::testing
