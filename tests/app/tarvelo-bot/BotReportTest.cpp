// The bot's table over whole games: the percentiles of shots per game, what it sums, and how a restart that
// leaves something behind is named.
#include "app/tarvelo-bot/BotReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tarvelo-bot/RestartWatch.h"

namespace game {
namespace {

// Checks the bot's report functions on hand-built numbers, without playing a game. Percentile and
// FormatReport are compared with exact results, down to empty input. GrownSince takes a baseline
// and later PlayCounts and returns text naming what rose, or an empty string; AdmitNewSingletons
// runs before it and raises the baseline, so the order of those two calls decides what gets
// reported.
TEST(BotReportTest, PercentileIsTheNearestRank) {
    const std::vector<int> tenShuffled{7, 3, 10, 1, 9, 2, 8, 4, 6, 5};
    struct Case {
        std::vector<int> values;
        int p;
        int expected;
    };
    // The rank is p percent of the count, rounded up: for ten values p10 is rank 1, while p11 is
    // 1.1 and so rank 2. p0 still gives the smallest value, and an empty list gives 0.
    const Case cases[] = {
        {tenShuffled, 0, 1},    {tenShuffled, 10, 1}, {tenShuffled, 11, 2}, {tenShuffled, 50, 5},  {tenShuffled, 90, 9},
        {tenShuffled, 100, 10}, {{42}, 10, 42},       {{42}, 90, 42},       {{5, 5, 1, 5}, 50, 5}, {{}, 50, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Percentile(c.values, c.p), c.expected) << "p" << c.p << " of " << c.values.size() << " values";
    }
}

TEST(BotReportTest, TheTableSumsTheGames) {
    std::vector<GameRecord> games;
    // Shots 10, 20, ..., 100; the last two stopped at the cap; the fourth reached 2048 (index 10).
    for (int i = 1; i <= 10; ++i) {
        GameRecord g;
        g.shots = i * 10;
        // Index 6 is the 128 cube and index 10 the 2048 one, each index doubling the value. With
        // nine games at 6, the one high game moves the best but not the median.
        g.highestIndex = i == 4 ? 10 : 6;
        g.revivesOffered = i % 2;
        g.revivesBought = i == 3 ? 1 : 0;
        g.boostersUsed = i == 5 ? 2 : 0;
        g.warned = i <= 7;
        g.lost = i <= 8;
        games.push_back(g);
    }
    // The shots add up to 550, so the mean is 55.0, while p50 is the fifth value, 50, with no
    // averaging of the middle two. Odd games offered a revive, which makes 5.
    EXPECT_EQ(FormatReport("greedy", games),
              "strategy greedy: 10 games, 8 lost, 2 stopped at the shot cap\n"
              "  shots per game: mean 55.0, p10 10, p50 50, p90 90\n"
              "  highest cube: best 2048, median 128, 2048 or more in 1 of 10 games\n"
              "  revives offered 5, bought 1; boosters used 2; danger warning in 7 of 10 games\n");
    // No games must still print a whole table: the mean may not divide by zero, and the best cube
    // is 0, not the value of index 0.
    EXPECT_EQ(FormatReport("random", {}),
              "strategy random: 0 games, 0 lost, 0 stopped at the shot cap\n"
              "  shots per game: mean 0.0, p10 0, p50 0, p90 0\n"
              "  highest cube: best 0, median 0, 2048 or more in 0 of 0 games\n"
              "  revives offered 0, bought 0; boosters used 0; danger warning in 0 of 0 games\n");
}

TEST(BotReportTest, ARestartThatLeavesSomethingBehindIsNamed) {
    PlayCounts first;
    first.pooled = {{"Block", 0}, {"MatchEffect", 1}};
    first.sceneObjects = 900;
    first.sceneTrees = {{"Arena", 600}, {"Canvas", 300}};
    first.tweens = 4;
    first.tasks = 2;
    struct Case {
        const char* what;
        void (*change)(PlayCounts&);
        // Empty when the change must not be reported.
        std::string named;
    };
    // Growth alone is named, so falling counts pass. A pool unknown to the first game is measured
    // against 0. For the scene, the extra 3 objects split into Canvas +2 and Spark +1, and the
    // unchanged Arena is left out.
    const Case cases[] = {
        {"the same counts", [](PlayCounts&) {}, ""},
        {"fewer of everything",
         [](PlayCounts& c) {
             c.pooled[1].handedOut = 0;
             c.sceneObjects = 800;
             c.tweens = 1;
             c.tasks = 0;
         },
         ""},
        {"a new pool with nothing out",
         [](PlayCounts& c) {
             c.pooled.push_back({"ComboEffect", 0});
         },
         ""},
        {"a pooled effect not returned", [](PlayCounts& c) { c.pooled[1].handedOut = 3; },
         "pooled \"MatchEffect\" handed out: 3 after this game, 1 after the first"},
        {"a new pool with an instance out",
         [](PlayCounts& c) {
             c.pooled.push_back({"ComboEffect", 1});
         },
         "pooled \"ComboEffect\" handed out: 1 after this game, 0 after the first"},
        {"a scene object left over",
         [](PlayCounts& c) {
             c.sceneObjects = 903;
             c.sceneTrees["Canvas"] = 302;
             c.sceneTrees["Spark"] = 1;
         },
         "live scene objects: 903 after this game, 900 after the first (grew: Canvas 300 to 302, Spark 0 to 1)"},
        {"a tween still running", [](PlayCounts& c) { c.tweens = 5; },
         "active tweens: 5 after this game, 4 after the first"},
        {"a frame task still running", [](PlayCounts& c) { c.tasks = 3; },
         "running frame tasks: 3 after this game, 2 after the first"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so that one change does not carry over into the next.
        PlayCounts now = first;
        c.change(now);
        EXPECT_EQ(GrownSince(first, now), c.named) << c.what;
    }
}

// A singleton the game makes the first time it needs it is no leak; a second object under it, or any other
// new top-level object, is.
TEST(BotReportTest, ASingletonMadeOnDemandJoinsTheFirstGamesCounts) {
    PlayCounts first;
    first.sceneObjects = 10;
    first.sceneTrees = {{"Canvas", 10}};
    PlayCounts now = first;
    now.sceneObjects = 11;
    now.sceneTrees["[@TrackingManager]"] = 1;
    // Raises `first` itself to 11 objects with the singleton counted once, which is why the
    // comparison after it finds nothing.
    AdmitNewSingletons(first, now);
    EXPECT_EQ(GrownSince(first, now), "");

    PlayCounts later = now;
    later.sceneObjects = 13;
    later.sceneTrees["[@TrackingManager]"] = 2;
    later.sceneTrees["Spark"] = 1;
    // The singleton is already in the baseline at 1, so its second object is growth, and Spark is
    // not admitted at all. The total is therefore measured against 11, not the original 10.
    AdmitNewSingletons(first, later);
    EXPECT_EQ(GrownSince(first, later),
              "live scene objects: 13 after this game, 11 after the first (grew: "
              "Spark 0 to 1, [@TrackingManager] 1 to 2)");
}

}  // namespace
}  // namespace game
