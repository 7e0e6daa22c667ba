#pragma once
// The game's sound effects, each a recipe over the blocks in Dsp.h. They share one tuning (equal temperament,
// A4 = 440 Hz) and sit around C major pentatonic, so any of them may sound together without clashing; the
// loudest peak of each is set per sound, all under -1 dBFS, so that the frequent ones (shots, knocks, clicks)
// stay behind the rewarding ones (combos, coins).
#include <string>
#include <vector>

#include "tools/sfx-synth/Dsp.h"

namespace sfx {

struct Sound {
    std::string name;
    // Finished: DC removed, ends faded to zero, peak at its level.
    Signal samples;
};

// Every effect the game plays, by the name it plays it under, in a fixed order.
std::vector<Sound> RenderAll();

}  // namespace sfx
