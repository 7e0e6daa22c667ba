#pragma once
// "c2Vyb2NTdGVTZWxiYWxsYWM": posts a value. Arguments "userId" (the caller's own id), "userName",
// "countryCode" (strings, may be empty or missing) and "score" (an integer, 0..255). Keeps the
// player's highest value on the current Weekly, Monthly and Global sessions and refreshes the name
// and country code. Result: {"result": true}.
#include "engine/json/Value.h"
#include "server/base/Result.h"
#include "server/storage/AccountStore.h"

namespace server {

class LeaderboardService;

class PostScoreFunction {
public:
    static constexpr const char* kName = "c2Vyb2NTdGVTZWxiYWxsYWM";

    explicit PostScoreFunction(LeaderboardService& leaderboards) : mLeaderboards(leaderboards) {}

    Result<engine::json::Value> operator()(const Account& caller, const engine::json::Value& data) const;

private:
    LeaderboardService& mLeaderboards;
};

}  // namespace server
