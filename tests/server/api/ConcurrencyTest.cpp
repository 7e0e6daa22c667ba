// Many clients posting at once, for the same and for different players, and writes racing a deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "server/leaderboard/Board.h"
#include "server/storage/Storage.h"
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

// Writes signed in before a deletion commits keep arriving while it runs; none may leave a board entry,
// a data node or a messaging token of the account behind it. Each trial deletes one player while
// several clients post, save and register for it as fast as they can, until they are turned away.
TEST(ConcurrencyTest, WritesRacingADeletionLeaveNothingOfTheAccount) {
    TestServer server;
    server.Options().threads = 16;
    server.Start();
    Storage& storage = server.Instance().GetStorage();
    constexpr int kTrials = 40;
    constexpr int kWriters = 6;
    int survivors = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const Player player = server.SignInAnonymous();
        const Account account = *storage.Accounts().FindByUid(player.uid);
        std::atomic<int> writesBefore{0};
        std::mutex tokensMutex;
        std::vector<std::string> tokens;
        std::vector<std::thread> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            writers.emplace_back([&, writer] {
                for (int attempt = 0; attempt < 400; ++attempt) {
                    Reply reply;
                    if (writer % 3 == 0) {
                        reply = server.PostScore(player, attempt % 200);
                    } else if (writer % 3 == 1) {
                        engine::json::Value write = engine::json::Value::MakeObject();
                        write.Set("path", "UserData/" + player.playerId + "/Data/Coin");
                        write.Set("value", attempt);
                        reply = server.Post("/v1/data/set", write, player.accessToken);
                    } else {
                        engine::json::Value registration = engine::json::Value::MakeObject();
                        registration.Set("token", "");
                        reply = server.Post("/v1/messaging/register", registration, player.accessToken);
                        if (reply.status == 200) {
                            std::lock_guard lock(tokensMutex);
                            tokens.push_back(reply.json.Find("token")->AsString());
                        }
                    }
                    if (reply.status == 401) return;
                    ++writesBefore;
                }
            });
        }
        while (writesBefore.load() < kWriters) std::this_thread::yield();
        engine::json::Value data = engine::json::Value::MakeObject();
        data.Set("userId", player.uid);
        ASSERT_EQ(server.Call("pqTpPGK5BFiaEWEiGwQecORq", data, player.accessToken).status, 200);
        for (std::thread& writer : writers) writer.join();

        bool left = storage.DataTree().Read("UserData/" + player.playerId).Value().has_value();
        for (int board = 0; board < 3; ++board) {
            const BoardSession session{board, Boards::SessionOf(static_cast<Board>(board), server.Clock().NowMs())};
            left = left || storage.Leaderboards().Rank(session, player.playerId).Value().hasEntry;
        }
        for (const std::string& token : tokens) left = left || storage.Messaging().HasToken(token).Value();
        EXPECT_FALSE(storage.Accounts().FindByUid(account.uid));
        if (left) ++survivors;
    }
    EXPECT_EQ(survivors, 0) << "of " << kTrials << " deleted accounts left rows behind";
}

}  // namespace
}  // namespace server::testing
