/*
 * Checks which scores and rank requests the server object records, and when it declines to post.
 * The fixture opens a preference store on a temporary file for each test, because a post without a
 * value reads the saved game. Results are read from the server's lists of posts and requests and
 * from the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/GameData.h"
#include "game/online/FirebaseServer.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class FirebaseServerTest : public testing::Test {
protected:
    FirebaseServerTest() {
        std::random_device random;
        // A random part in the name keeps test processes running side by side off each other's
        // file.
        path = fs::temp_directory_path() / ("tarvelo-online-" + std::to_string(random()) + ".sqlite");
        engine::PreferenceStore::Open(path.string());
    }
    ~FirebaseServerTest() override {
        // The store is closed before its file is removed. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        engine::PreferenceStore::CloseCurrent();
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    fs::path path;
    engine::Engine engine;
};

TEST_F(FirebaseServerTest, OnlyAStrictlyHigherValueIsPostedAgain) {
    FirebaseServer& server = FirebaseServer::I();
    engine::LogCapture log;
    // 9 is posted, the second 9 and the 8 are not above it and are only logged, then 10 is posted.
    for (int value : {9, 9, 8, 10}) server.CheckAndPostScore(value);
    EXPECT_EQ(server.PostsMade(), (std::vector<int>{9, 10}));
    EXPECT_EQ(log.Count("[FirebaseAuth]>>CheckAndPostScore-same_not_send"), 2);
    EXPECT_TRUE(log.Contains("[FirebaseAuth]>>CheckAndPostScore-10"));
}

TEST_F(FirebaseServerTest, WithoutAValueTheSavedGamesHighestIndexIsPosted) {
    FirebaseServer& server = FirebaseServer::I();
    // The score of 4 differs from the index of 12 so that the result shows which field was used.
    GameData::SaveGame("{\"score\":4,\"highestIndex\":12}");
    server.CheckAndPostScore();
    GameData::SaveGame("");
    server.CheckAndPostScore(13);
    EXPECT_EQ(server.PostsMade(), (std::vector<int>{12, 13}));
}

TEST_F(FirebaseServerTest, ARankRequestIsRecordedAndAnsweredAsForASignedOutPlayer) {
    FirebaseServer& server = FirebaseServer::I();
    bool failed = false;
    bool succeeded = false;
    server.GetMyRank(
        2, [&](const LeaderboardElementClass*) { succeeded = true; }, [&] { failed = true; });
    // Both callbacks may be null; the request is still recorded.
    server.GetMyRank(2, nullptr, nullptr);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(server.RankRequests(), (std::vector<int>{2, 2}));
}

}  // namespace
}  // namespace game
