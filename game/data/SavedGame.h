#pragma once
// The saved game in progress as a plain record: what the player had on the lane when the app went to
// the background. Stored under "gameData" in the player profile as the JSON document SavedGameCodec
// writes; world units for positions, degrees for rotations, cube index i for the value 2^(i+1).
#include <vector>

#include "engine/core/Vector3.h"

namespace game {

struct SavedCube {
    engine::Vector3 pos;
    // Local Euler angles, degrees.
    engine::Vector3 rot;
    int index = 0;
};

struct SavedGame {
    float gameDuration = 0.0f;
    double score = 0.0;
    // The index of the cube waiting at the launch point; -1 when none was (a re-arm was pending).
    int currentNumIndex = -1;
    std::vector<SavedCube> blocks;
    int highestIndex = 5;
    int reviveTime = 0;
};

}  // namespace game
