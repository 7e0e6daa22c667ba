#pragma once
// The two ways cubes leave the lane in bulk. A revive clears the cubes nearest the player (z below
// -1), exploding one every 0.1 s of real time in the order they came. A spawn window that moved up
// removes every cube below its bottom at once and lifts a waiting cube below it to the bottom value.
#include <vector>

#include "engine/core/Ref.h"

namespace game {

class Block;
class LaneCubes;
class Launcher;

class LaneClearing {
public:
    LaneClearing(LaneCubes& lane, const Launcher& launcher);

    void TerminateBlockOnContinue();
    void Terminate();

private:
    LaneCubes& mLane;
    const Launcher& mLauncher;
    // Scratch list of the removals, kept to avoid allocating every time.
    std::vector<engine::Ref<Block>> _removeBuffer;
};

}  // namespace game
