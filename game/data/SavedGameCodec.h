#pragma once
// Parses and encodes the saved game in progress ("gameData", a JSON document) without touching the game:
// no engine, scene or pool. Parsing trusts in two steps. A document of the wrong shape (not an
// object, a member of the wrong JSON type) is unusable as a whole and starts a new game. In a usable
// document each value out of range is dropped on its own, with what was dropped in `dropped`, and the
// rest is kept: a negative or infinite score and a negative revive count read as 0, a highest index
// outside 0..kMaxIndex as the opening's 5, a cube of a bad index or outside the arena box is left out,
// cubes past kMaxRestoredBlocks are left out, and a waiting cube index outside -1..kMaxIndex reads as -1
// (a fresh draw). Restored cubes above the stored highest index raise it.
//
// Absent members read as 0, and a whole number beyond the int range counts as out of range.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/json/Value.h"
#include "game/data/SavedGame.h"

namespace game {

struct SavedGameResult {
    // False for a document of the wrong shape; `unusable` then says why and `game` is a new game's.
    bool usable = false;
    std::string unusable;
    // One line per dropped value, in document order ("score -5.000000", "cube 3 outside the arena").
    std::vector<std::string> dropped;
    SavedGame game;
};

class SavedGameCodec {
public:
    // The largest cube index a saved game may hold (2^(index+1) stays a finite double), and the most
    // cubes one may restore.
    static constexpr int kMaxIndex = 1000;
    static constexpr std::size_t kMaxRestoredBlocks = 400;
    // The highest cube index at the start of a game.
    static constexpr int kStartHighestIndex = 5;

    // A restored cube's position must lie in arenaMin..arenaMax (both ends included).
    static SavedGameResult Parse(const engine::json::Value& doc, engine::Vector3 arenaMin, engine::Vector3 arenaMax);
    // Members in the stored order: gameDuration, score, currentNumIndex, blocks (posX, posY, posZ, rotX,
    // rotY, rotZ, index), highestIndex, reviveTime.
    static engine::json::Value Encode(const SavedGame& game);
};

}  // namespace game
