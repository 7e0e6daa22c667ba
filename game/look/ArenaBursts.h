#pragma once
// The arena's particle bursts, by the names the effect templates give their emitters:
//   "Match"      a ring of sparks in the emitter's colour and a flash: two cubes merged
//   "Combo"      a large burst of confetti and stars: a new highest cube
//   "Impact"     a small white puff: a shot cube hit a cube
//   "Explosion"  fire, sparks and smoke: a cube blown up
// Each a pure function of the burst's seed and elapsed time (see engine's ParticleWriter).
#include "engine/render/ParticleWriter.h"

namespace game::look {

class ArenaBursts {
public:
    static engine::render::BurstLooks All();
};

}  // namespace game::look
