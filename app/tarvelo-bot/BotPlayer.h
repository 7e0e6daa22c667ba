#pragma once
// A player for the headless game: it aims each waiting cube at the nearest resting cube of the same
// value (or at a random lane when there is none), shoots through the input surface a person touches,
// answers the pop-ups as a player would (later, no thanks, confirm, revive with coins while it can
// afford the first three offers, restart after game over), and after every frame checks the game's
// invariants:
//   - every cube the pool has handed out is in the arena, waiting, or on its way out (for at most 3 s:
//     the longest revive clearing), and nothing else is an active cube ("a cube lost from both the
//     pool and the arena");
//   - no cube is listed twice, nor both waiting and in the arena ("a cube in two places");
//   - the coin balance is never negative;
//   - every new cube in the arena comes from two gone cubes of the value below ("a merge of unequal
//     values"), and the score grows by exactly the new cubes' values;
//   - the score never goes down within a game.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class HeadlessHarness;
}

namespace game {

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

    explicit BotPlayer(engine::HeadlessHarness& harness) : mHarness(harness) {}

    // Plays until `shots` cubes have been shot or an invariant breaks; false then, with Broken() set.
    bool Play(int shots);
    const Summary& Result() const { return mSummary; }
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
    bool Check();
    bool Fail(std::string what);
    bool TapButton(const std::string& screen, const std::string& object);

    engine::HeadlessHarness& mHarness;
    Summary mSummary;
    std::string mBroken;
    struct Leaving {
        engine::ObjectId id;
        long long since;  // frame it was first seen out of the arena's lists
        bool seen;        // still out of them in the frame being checked
    };

    std::vector<Seen> mLastBlocks;
    // Cubes on their way out (removed from the arena, not yet back in the pool).
    std::vector<Leaving> mLeaving;
    engine::ObjectId mLastWaiting;
    double mLastScore = 0.0;
    // A game's books open with its first shot: until then cubes appear (the opening layout) and the
    // score resets without being checked.
    bool mNewGame = true;
};

}  // namespace game
