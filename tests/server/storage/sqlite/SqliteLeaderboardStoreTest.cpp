/*
 * Tests ranking, ordering and persistence of scores in the SQLite leaderboard store. Each test
 * posts scores for made-up players into one or two weekly sessions and reads them back by rank or
 * as a top list. Ranks start at 0 and count the players with a strictly higher value, so the
 * random test can recompute them from a plain map and compare.
 */
#include "server/storage/sqlite/SqliteLeaderboardStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "tests/server/storage/sqlite/TempDatabase.h"

namespace server {
namespace {

using testing::TempDatabase;

const BoardSession kWeek{0, 1704067200000};
// One week after kWeek, 604,800,000 ms later, with the same first number.
const BoardSession kNextWeek{0, 1704672000000};

ScorePost PostOf(const std::string& player, std::int64_t value, std::int64_t nowMs,
                 std::vector<BoardSession> sessions = {kWeek}) {
    return ScorePost{player, "name-" + player, "US", value, nowMs, std::move(sessions)};
}

class SqliteLeaderboardStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mDatabase.Open()); }
    // Fetches the store anew on every call, because reopening the database replaces the storage
    // and would leave a kept reference dangling.
    LeaderboardStore& Store() { return mDatabase.Storage().Leaderboards(); }

    TempDatabase mDatabase;
};

// Random posts, raises, lower posts and deletions against a plain model: every rank must equal the
// number of players holding a strictly higher value, however the count table got there.
TEST_F(SqliteLeaderboardStoreTest, RanksMatchAModelThroughRaisesAndDeletions) {
    // The fixed seed gives the same sequence of steps on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::map<std::string, std::int64_t> model;
    std::vector<std::string> players;
    for (int i = 0; i < 30; ++i) players.push_back("p" + std::to_string(i));
    std::int64_t now = 1;
    for (int step = 0; step < 400; ++step) {
        const std::string& player = players[random() % players.size()];
        if (random() % 10 == 0) {
            Account account;
            // The scores were posted under the uid, and that is the player id of a Google account;
            // an anonymous account goes by its device id. No account was created here and the
            // player may have no score, yet the deletion must still succeed.
            account.kind = AccountKind::Google;
            account.uid = player;
            ASSERT_TRUE(mDatabase.Storage().DeleteAccount(account).IsOk());
            model.erase(player);
            continue;
        }
        // Twelve values, 0 to 11, over 30 players make ties common.
        const std::int64_t value = random() % 12;
        // Odd steps go through the bulk path, which must apply each post exactly as Post does.
        const ScorePost post = PostOf(player, value, ++now);
        // The bulk path gets the same post twice in one batch, so a duplicate must not count the
        // player twice.
        ASSERT_TRUE((step % 2 ? Store().PostMany({post, post}) : Store().Post(post)).IsOk());
        // A lower post leaves the model as it was. A player deleted earlier starts again from the
        // new value.
        model[player] = std::max(model.count(player) ? model[player] : value, value);
    }
    for (const std::string& player : players) {
        Result<RankAnswer> rank = Store().Rank(kWeek, player);
        ASSERT_TRUE(rank);
        if (!model.count(player)) {
            EXPECT_FALSE(rank.Value().hasEntry) << player;
            EXPECT_EQ(rank.Value().rank, -1);
            continue;
        }
        // With the values 9, 5, 5 and 3 the ranks are 0, 1, 1 and 3.
        const std::int64_t higher = std::count_if(model.begin(), model.end(),
                                                  [&](const auto& entry) { return entry.second > model[player]; });
        EXPECT_EQ(rank.Value().value, model[player]) << player;
        EXPECT_EQ(rank.Value().rank, higher) << player;
    }
}

TEST_F(SqliteLeaderboardStoreTest, TopOrdersTiesByFirstReachedThenId) {
    ASSERT_TRUE(Store().Post(PostOf("carol", 5, 300)).IsOk());
    ASSERT_TRUE(Store().Post(PostOf("bob", 5, 100)).IsOk());
    // Alice ties with Bob on value and time but posts after him, so her place ahead of him in the
    // list comes from her id and not from the order of insertion.
    ASSERT_TRUE(Store().Post(PostOf("alice", 5, 100)).IsOk());
    ASSERT_TRUE(Store().Post(PostOf("dave", 9, 400)).IsOk());
    ASSERT_TRUE(Store().Post(PostOf("erin", 3, 50)).IsOk());
    // A repeat of a value already held keeps the first reached time.
    ASSERT_TRUE(Store().Post(PostOf("bob", 5, 900)).IsOk());

    Result<std::vector<ScoreEntry>> top = Store().Top(kWeek, 10);
    ASSERT_TRUE(top);
    std::vector<std::string> order;
    for (const ScoreEntry& entry : top.Value()) order.push_back(entry.playerId);
    EXPECT_EQ(order, (std::vector<std::string>{"dave", "alice", "bob", "carol", "erin"}));
    // Index 2 is Bob: his repeat at 900 did not move the time from 100.
    EXPECT_EQ(top.Value()[2].reachedMs, 100);

    Result<std::vector<ScoreEntry>> two = Store().Top(kWeek, 2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two.Value().size(), 2u);
    // Tied players share a rank.
    EXPECT_EQ(Store().Rank(kWeek, "carol").Value().rank, 1);
    EXPECT_EQ(Store().Rank(kWeek, "alice").Value().rank, 1);
    EXPECT_EQ(Store().Rank(kWeek, "erin").Value().rank, 4);
}

TEST_F(SqliteLeaderboardStoreTest, KeepsTheHighestValueAndTheLatestName) {
    ASSERT_TRUE(Store().Post(PostOf("alice", 7, 1)).IsOk());
    // The lower score still updates name and country, while value and reached time stay those of
    // the first post.
    ScorePost lower = PostOf("alice", 4, 2);
    lower.name = "Alice B";
    lower.countryCode = "DE";
    ASSERT_TRUE(Store().Post(lower).IsOk());
    Result<std::vector<ScoreEntry>> top = Store().Top(kWeek, 10);
    ASSERT_TRUE(top);
    ASSERT_EQ(top.Value().size(), 1u);
    EXPECT_EQ(top.Value()[0].value, 7);
    EXPECT_EQ(top.Value()[0].name, "Alice B");
    EXPECT_EQ(top.Value()[0].countryCode, "DE");
    EXPECT_EQ(top.Value()[0].reachedMs, 1);
}

TEST_F(SqliteLeaderboardStoreTest, SessionsAreSeparateAndSurviveReopening) {
    // One post can enter several sessions at once.
    ASSERT_TRUE(Store().Post(PostOf("alice", 7, 1, {kWeek, kNextWeek})).IsOk());
    ASSERT_TRUE(Store().Post(PostOf("bob", 9, 2, {kNextWeek})).IsOk());
    // Closes the storage and opens the same file again, so the answers below come from what was
    // written to disk.
    ASSERT_TRUE(mDatabase.Open());
    EXPECT_EQ(Store().Rank(kWeek, "alice").Value().rank, 0);
    // Bob's 9 beats Alice's 7 in this session only; in kWeek she is alone and has rank 0.
    EXPECT_EQ(Store().Rank(kNextWeek, "alice").Value().rank, 1);
    EXPECT_FALSE(Store().Rank(kWeek, "bob").Value().hasEntry);
}

}  // namespace
}  // namespace server
