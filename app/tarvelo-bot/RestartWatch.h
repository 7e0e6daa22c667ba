#pragma once
// What a game leaves behind when it ends: counted at the same moment of every game (the first shot of a
// new game is about to be taken, the opening layout has settled), a restart that leaks shows as a count
// higher than after the first game. The counts are of what should not outlive a game:
//   - each pool's instances handed out beyond the cubes in play (the arena's cubes and the waiting one);
//   - live scene objects outside the pools (a pool's own instances grow with its busiest moment, by design);
//   - active tweens, and running frame tasks.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

class GameManager;
class GPoolManager;

struct PlayCounts {
    struct Pooled {
        std::string name;  // the template's name
        std::size_t handedOut = 0;
    };
    std::vector<Pooled> pooled;
    std::size_t sceneObjects = 0;
    // The same objects by top-level object, its name and the size of its tree (names shared are summed),
    // so that a growth names where it is.
    std::map<std::string, std::size_t> sceneTrees;
    int tweens = 0;
    std::size_t tasks = 0;
};

PlayCounts TakePlayCounts(const engine::World& world, const GameManager& gm, const GPoolManager& pools);

// A singleton made on demand (a top-level object named "[@" + its class + "]") exists once at most, so the
// first time it shows up after the first game is no leak: its tree joins `first` as it stands in `now`,
// and is held to that from then on.
void AdmitNewSingletons(PlayCounts& first, const PlayCounts& now);

// Empty when no count is above the first game's; else names the first that is, with both counts (for scene
// objects, the top-level objects whose trees grew too).
std::string GrownSince(const PlayCounts& first, const PlayCounts& now);

}  // namespace game
