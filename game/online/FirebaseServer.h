#pragma once
// The leaderboard client, as far as gameplay uses it: posting the highest cube index and asking for
// the player's own rank. This working stand-in keeps the posting rules (the value of the saved game
// when none is given, only a strictly higher value is sent again) and records every post it would
// make; it has no backend yet, so a rank request is recorded and answered through the fail callback,
// as a signed-out player's is.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "game/foundation/SingletonMono.h"
#include "game/online/LeaderboardElementClass.h"

namespace game {

class FirebaseServer : public SingletonMono<FirebaseServer> {
public:
    // Board indices: 0 "Weekly", 1 "Monthly", 2 "Global".
    static constexpr int kGlobalBoard = 2;

    // The key of a board's current period, as decimal text: the Unix milliseconds of this week's Monday
    // 00:00:00 UTC (Weekly: a new board every Monday at midnight UTC), of this month's first day 00:00:00
    // UTC (Monthly), and "1" for Global and any other index. Now is engine::Clock::Current().
    static std::string GetSession(int index);
    // `date` moved back by ((7 + its weekday - firstDay) mod 7) days, weekdays numbered Sunday 0 to
    // Saturday 6 (UTC); the time of day stays.
    static engine::UtcTime StartOfWeek(engine::UtcTime date, int firstDay);

    // Without a value, the "highestIndex" of the saved game in progress (0 when there is none).
    void CheckAndPostScore(std::optional<int> score = std::nullopt);
    using RankSuccess = std::function<void(const LeaderboardElementClass* row)>;
    using RankFail = std::function<void()>;
    void GetMyRank(int index, RankSuccess success, RankFail fail);

    // What was asked: the values posted (after the same-value rule), and the board of every rank
    // request, in order.
    const std::vector<int>& PostsMade() const { return mPosts; }
    const std::vector<int>& RankRequests() const { return mRankRequests; }

private:
    std::optional<int> mLastPosted;
    std::vector<int> mPosts;
    std::vector<int> mRankRequests;
};

}  // namespace game
