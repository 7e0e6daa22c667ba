#pragma once
// Turns the playing particle bursts into camera-facing quads for one draw, each burst through the look of its
// name (BurstLook, see ParticleWriter); a burst of a name the looks lack draws nothing. Texture coordinates
// point into the particle atlas (ProceduralTextures::ParticleLevels), colours come out premultiplied.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/ParticleWriter.h"
#include "engine/render/SceneDrawList.h"

namespace engine::render {

class ParticleSystem {
public:
    // Appends one quad (QuadInstance) per visible particle; returns the number of particles.
    // `cameraRight` and `cameraUp` are the camera's world axes (unit length).
    static int Build(const std::vector<EmitterDraw>& emitters, const BurstLooks& looks, Vector3 cameraRight,
                     Vector3 cameraUp, std::vector<MeshInstance>& out);
};

}  // namespace engine::render
