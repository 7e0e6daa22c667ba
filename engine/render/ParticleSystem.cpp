/*
 * Matches each emitter to a look by name and lets that look write its quads. One writer serves all
 * the bursts, so its count is the total for the call.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/ParticleEmitter.h"

namespace engine::render {

int ParticleSystem::Build(const std::vector<EmitterDraw>& emitters, const BurstLooks& looks, Vector3 cameraRight,
                          Vector3 cameraUp, std::vector<MeshInstance>& out) {
    ParticleWriter writer(cameraRight, cameraUp, out);
    for (const EmitterDraw& e : emitters) {
        const ParticleEmitter& emitter = *e.emitter;
        for (const auto& [name, look] : looks) {
            if (name != emitter.look) continue;
            look(writer, {e.position, e.scale, emitter.Seed(), emitter.color, emitter.Elapsed(), emitter.Progress()});
            // The first look of a name wins; later duplicates are not called.
            break;
        }
    }
    return writer.Count();
}

}  // namespace engine::render
