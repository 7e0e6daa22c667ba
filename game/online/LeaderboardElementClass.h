#pragma once
// One leaderboard row as the client sees it.
#include <string>

namespace game {

struct LeaderboardElementClass {
    std::string Id;
    std::string Name;
    // 1-based position.
    int Rank = 0;
    // The ranked value: the highest cube index reached.
    int Score = 0;
    std::string CountryCode;
};

}  // namespace game
