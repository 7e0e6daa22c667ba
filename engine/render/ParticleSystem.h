#pragma once
// Turns the playing particle bursts into camera-facing quads for one draw: each particle's place, size,
// colour and spin follow from its burst's seed, its index and the burst's elapsed time alone (no state
// between frames), so any frame of a burst can be drawn on its own and replays match.
//
// Colours come out premultiplied by alpha; additive particles (flashes, sparks, fire) carry alpha 0, so one
// blend (one, one minus source alpha) draws both kinds. Texture coordinates point into the particle atlas
// (ProceduralTextures::Particles).
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/SceneDrawList.h"

namespace engine::render {

class ParticleSystem {
public:
    // Appends one quad (QuadInstance) per visible particle; returns the number of particles.
    // `cameraRight` and `cameraUp` are the camera's world axes (unit length).
    static int Build(const std::vector<EmitterDraw>& emitters, Vector3 cameraRight, Vector3 cameraUp,
                     std::vector<MeshInstance>& out);
};

}  // namespace engine::render
