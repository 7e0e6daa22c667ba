#pragma once
// What the bot saw of each whole game, and the table it prints for a strategy over many games.
#include <string>
#include <vector>

namespace game {

struct GameRecord {
    int shots = 0;
    int highestIndex = 0;  // the highest cube's index: its value is 2^(index + 1)
    int revivesOffered = 0;
    int revivesBought = 0;
    int boostersUsed = 0;
    bool warned = false;  // the danger warning started at least once
    bool lost = false;    // it ended at game over, not at the bot's cap on shots per game
};

// The nearest-rank percentile (p in 0..100) of `values`: the smallest value with at least p % of them at or
// below it. 0 for no values.
int Percentile(std::vector<int> values, int p);

// The strategy's table: shots per game (mean, p10, p50, p90), the highest cube reached (best, median, games
// reaching 2048), revives offered and bought, boosters used, games with a danger warning. Lines end in '\n'.
std::string FormatReport(const std::string& strategy, const std::vector<GameRecord>& games);

}  // namespace game
