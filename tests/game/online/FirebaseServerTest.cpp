/*
 * Exercises score posting, rank requests and the keys of the leaderboard periods. The posting and
 * rank tests run on a preference store in a temporary file and read back what the server object
 * recorded. The period tests need no store: they feed in fixed UTC instants, either through a
 * swapped clock or as arguments.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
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
        // The random suffix gives each test its own database file, so saved values do not carry
        // over between tests or parallel runs.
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
    // 9 is posted, the second 9 and the lower 8 are held back, and 10 is posted. That gives two
    // same_not_send lines, although 8 is lower rather than the same.
    for (int value : {9, 9, 8, 10}) server.CheckAndPostScore(value);
    EXPECT_EQ(server.PostsMade(), (std::vector<int>{9, 10}));
    EXPECT_EQ(log.Count("[FirebaseAuth]>>CheckAndPostScore-same_not_send"), 2);
    EXPECT_TRUE(log.Contains("[FirebaseAuth]>>CheckAndPostScore-10"));
}

TEST_F(FirebaseServerTest, WithoutAValueTheSavedGamesHighestIndexIsPosted) {
    FirebaseServer& server = FirebaseServer::I();
    GameData::SaveGame("{\"score\":4,\"highestIndex\":12}");
    server.CheckAndPostScore();
    // With the save emptied, 13 can only come from the argument, and it passes because it is above
    // the 12 already posted.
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
    // Null callbacks are accepted, and the request is still recorded.
    server.GetMyRank(2, nullptr, nullptr);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(server.RankRequests(), (std::vector<int>{2, 2}));
}

engine::UtcTime AtMs(std::int64_t ms) { return engine::UtcTime(std::chrono::milliseconds(ms)); }

// Type 0 gives the Monday 00:00 that starts the week, type 1 the first of the month, and the other
// types tried give "1". For Thursday 2024-02-29 08:00 the week's key lies 3 days and 8 hours back,
// on Monday the 26th, and the month's key 28 days and 8 hours back.
TEST(FirebaseServerSession, EachBoardsKeyIsTheStartOfItsPeriodInUtcMilliseconds) {
    const struct {
        const char* name;
        std::int64_t nowMs;
        const char* weekly;
        const char* monthly;
    } cases[] = {
        {"Wednesday 2024-01-03 12:00", 1704283200000, "1704067200000", "1704067200000"},
        {"Monday 2024-01-01 00:00:00, the first instant", 1704067200000, "1704067200000", "1704067200000"},
        {"Sunday 2024-01-07 23:59:59, the last second", 1704671999000, "1704067200000", "1704067200000"},
        {"Thursday 2024-02-29 08:00, a leap day", 1709193600000, "1708905600000", "1706745600000"},
        {"Wednesday 2024-05-01 06:00, the week began in April", 1714543200000, "1714348800000", "1714521600000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ManualClock clock(AtMs(c.nowMs));
        // The clock is a local of this pass, so the previous one must be put back before it goes
        // out of scope. The checks are EXPECT, not ASSERT, so that a failure still reaches the
        // restore.
        engine::IClock* previous = engine::Clock::SetCurrent(&clock);
        EXPECT_EQ(FirebaseServer::GetSession(0), c.weekly);
        EXPECT_EQ(FirebaseServer::GetSession(1), c.monthly);
        for (int other : {2, 3, -1}) EXPECT_EQ(FirebaseServer::GetSession(other), "1") << other;
        engine::Clock::SetCurrent(previous);
    }
}

// Days count from Sunday as 0, so Wednesday is 3. With first day 4 the way back is (3 - 4 + 7) % 7
// = 6 days. Noon stays noon here, unlike the session keys, which fall on midnight.
TEST(FirebaseServerSession, StartOfWeekGoesBackToTheFirstDayAndKeepsTheTimeOfDay) {
    const std::int64_t wednesdayNoon = 1704283200000;  // 2024-01-03 12:00 UTC
    const std::int64_t day = 86'400'000;
    const struct {
        int firstDay;
        std::int64_t expectedMs;
    } cases[] = {
        {0, wednesdayNoon - 3 * day},  // Sunday 2023-12-31 12:00
        {1, wednesdayNoon - 2 * day},
        {3, wednesdayNoon},            // already the first day
        {4, wednesdayNoon - 6 * day},  // Thursday: the one before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstDay);
        EXPECT_EQ(FirebaseServer::StartOfWeek(AtMs(wednesdayNoon), c.firstDay), AtMs(c.expectedMs));
    }
}

}  // namespace
}  // namespace game
