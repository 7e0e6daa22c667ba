/*
 * Turns the records of whole games into the text table of one strategy. A single pass over the
 * records gathers the sums and two lists, shots and highest cube indexes, from which the
 * percentiles are then taken. Cubes stay indexes until printing, when they become face values.
 */
#include "app/tarvelo-bot/BotReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

// 2048 is 2^11: index 10.
constexpr int k2048Index = 10;

double CubeValue(int index) { return std::pow(2.0, index + 1); }

}  // namespace

int Percentile(std::vector<int> values, int p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Adding 99 rounds the division up: the p50 of 5 values gives (250 + 99) / 100 = 3, the third
    // smallest. For p = 0 the result is 0, which the clamp lifts to 1 so that rank - 1 stays a
    // valid index.
    std::size_t rank = (static_cast<std::size_t>(p) * n + 99) / 100;
    rank = std::clamp<std::size_t>(rank, 1, n);
    return values[rank - 1];
}

std::string FormatReport(const std::string& strategy, const std::vector<GameRecord>& games) {
    std::vector<int> shots;
    std::vector<int> highest;
    int lost = 0, offered = 0, bought = 0, boosters = 0, warned = 0, reached2048 = 0, best = 0;
    long long totalShots = 0;
    for (const GameRecord& g : games) {
        shots.push_back(g.shots);
        highest.push_back(g.highestIndex);
        totalShots += g.shots;
        lost += g.lost ? 1 : 0;
        offered += g.revivesOffered;
        bought += g.revivesBought;
        boosters += g.boostersUsed;
        warned += g.warned ? 1 : 0;
        reached2048 += g.highestIndex >= k2048Index ? 1 : 0;
        best = std::max(best, g.highestIndex);
    }
    // With no games the mean and both cube values print as 0; without the checks on n, index 0
    // would show as a cube of 2.
    const int n = static_cast<int>(games.size());
    const double mean = n > 0 ? static_cast<double>(totalShots) / n : 0.0;
    char text[768];
    std::snprintf(text, sizeof text,
                  "strategy %s: %d games, %d lost, %d stopped at the shot cap\n"
                  "  shots per game: mean %.1f, p10 %d, p50 %d, p90 %d\n"
                  "  highest cube: best %.0f, median %.0f, 2048 or more in %d of %d games\n"
                  "  revives offered %d, bought %d; boosters used %d; danger warning in %d of %d games\n",
                  strategy.c_str(), n, lost, n - lost, mean, Percentile(shots, 10), Percentile(shots, 50),
                  Percentile(shots, 90), n > 0 ? CubeValue(best) : 0.0,
                  n > 0 ? CubeValue(Percentile(highest, 50)) : 0.0, reached2048, n, offered, bought, boosters, warned,
                  n);
    return text;
}

}  // namespace game
