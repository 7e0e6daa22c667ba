#pragma once
// "a25hUnRlR2VsYmFsbGFj": the caller's rank on a board's current session. Arguments "leaderboard"
// ("Weekly", "Monthly" or "Global") and "userId" (the caller's own id). Result
// {"result": true, "body": {"rank": R, "score": S}} with R the number of entries holding a higher
// value (0-based; tied players share a rank) and S the player's value, or R = -1 and S = 0 without
// an entry; {"result": false, "error": "..."} for an unknown board.
#include "engine/json/Value.h"
#include "server/base/Result.h"
#include "server/storage/AccountStore.h"

namespace server {

class LeaderboardService;

class OwnRankFunction {
public:
    static constexpr const char* kName = "a25hUnRlR2VsYmFsbGFj";

    explicit OwnRankFunction(LeaderboardService& leaderboards) : mLeaderboards(leaderboards) {}

    Result<engine::json::Value> operator()(const Account& caller, const engine::json::Value& data) const;

private:
    LeaderboardService& mLeaderboards;
};

}  // namespace server
