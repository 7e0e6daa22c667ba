#pragma once
// A player for the headless game: it aims each waiting cube as its strategy says (BotStrategy.h), shoots
// through the input surface a person touches, answers the pop-ups as a player would (later, no thanks,
// confirm, revive with coins for as many offers per game as it was told to buy while it can pay, restart
// after game over), and after every frame checks the game's invariants:
//   - every cube the pool has handed out is in the arena, waiting, or on its way out (for at most 3 s:
//     the longest revive clearing), and nothing else is an active cube ("a cube lost from both the
//     pool and the arena");
//   - no cube is listed twice, nor both waiting and in the arena ("a cube in two places");
//   - the coin balance is never negative;
//   - every new cube in the arena comes from two gone cubes of the value below ("a merge of unequal
//     values"), and the score grows by exactly the new cubes' values;
//   - the score never goes down within a game;
//   - a restart leaves nothing behind: the pools, the scene objects, the tweens and the frame tasks count
//     no more at the start of each game than after the first (RestartWatch.h).
// It plays either a number of whole games (a game that reaches the cap on shots per game is restarted from
// the pause menu and counted as stopped, not lost) or a number of shots across as many games as they take.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/tarvelo-bot/BotReport.h"
#include "app/tarvelo-bot/BotStrategy.h"
#include "app/tarvelo-bot/RestartWatch.h"
#include "engine/core/Object.h"

namespace engine {
class HeadlessHarness;
}

namespace game {

class GameEventTally;
class GameManager;

class BotPlayer {
public:
    struct Summary {
        int games = 1;
        int shots = 0;
        int merges = 0;
        int highestIndex = 0;
        double bestScore = 0.0;
        long long frames = 0;
    };

    struct Options {
        BotStrategy strategy = BotStrategy::Greedy;
        // Whole games to play; 0 plays until `shots` cubes have been shot, across as many games as it takes.
        int games = 0;
        // With `games`: the most shots of one game; else the run's shots in all.
        int shots = 1000;
        // Revives bought with coins per game, while the coins last.
        int revives = 3;
        std::uint64_t seed = 1;
    };

    BotPlayer(engine::HeadlessHarness& harness, const Options& options);

    // Plays the games or the shots the options ask for, or until an invariant breaks; false then, with
    // Broken() set. Call it once the game scene is up.
    bool Play();
    const Summary& Result() const { return mSummary; }
    // The whole games played, in order (the one in progress when a shot-count run stops is left out).
    const std::vector<GameRecord>& Games() const { return mGames; }
    const std::string& Broken() const { return mBroken; }

private:
    struct Seen {
        engine::ObjectId id;
        int index;
    };

    // One frame, then the checks.
    bool Frame();
    // Taps the answer to the top pop-up when it takes touches; false when there was nothing to answer.
    bool AnswerPopup(bool& ok);
    bool ShootOnce();
    // The first shot of a game is about to be taken: the restart checks, waiting (without shooting) for
    // what the last game set going to run out.
    bool AtGameStart();
    // The game in progress is over (lost) or stopped at the cap.
    void CloseGame(bool lost);
    bool Done() const;
    bool Check();
    bool Fail(std::string what);
    bool TapButton(const std::string& screen, const std::string& object);

    engine::HeadlessHarness& mHarness;
    Options mOptions;
    BotDice mDice;
    GameEventTally* mTally = nullptr;
    Summary mSummary;
    std::vector<GameRecord> mGames;
    GameRecord mGame;
    // Games started so far; the counts at the second one's start are what later starts are held to.
    int mStarts = 0;
    PlayCounts mFirstCounts;
    bool mStartChecked = false;  // this game's start was checked
    // The pause menu was opened to stop a game at the cap: it is answered with a restart.
    bool mStopping = false;
    std::string mBroken;
    struct Leaving {
        engine::ObjectId id;
        long long since;  // frame it was first seen out of the arena's lists
        bool seen;        // still out of them in the frame being checked
    };

    std::vector<Seen> mLastBlocks;
    // Cubes on their way out (removed from the arena, not yet back in the pool).
    std::vector<Leaving> mLeaving;
    std::optional<Seen> mLastWaiting;
    double mLastScore = 0.0;
    // A game's books open with its first shot: until then cubes appear (the opening layout) and the
    // score resets without being checked.
    bool mNewGame = true;
};

}  // namespace game
