// The arena's particle bursts drawn through the renderer's particle system.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneDrawList.h"
#include "game/look/ArenaBursts.h"

namespace game {
namespace {

using engine::Vector3;
using engine::render::SceneDrawList;

// One emitter is reused for all four looks, so every pass calls Restart and reads the seed
// afterwards.
TEST(ArenaBurstsTest, ABurstIsAFunctionOfItsSeedAndTimeAndEndsWhenSpent) {
    const engine::render::BurstLooks looks = look::ArenaBursts::All();
    engine::Engine engine;
    engine::SceneObject* object = engine::CreateObject("Burst");
    object->GetTransform().SetPosition({0.0f, 1.0f, 3.0f});
    auto* emitter = object->AddComponent<engine::ParticleEmitter>();
    emitter->duration = 0.5f;
    for (const char* look : {"Match", "Combo", "Impact", "Explosion"}) {
        emitter->look = look;
        emitter->Restart();
        const auto seed = emitter->Seed();
        // Six frames are 0.1 s, well inside the 0.5 s duration, so the burst is caught while it is
        // still playing.
        for (int i = 0; i < 6; ++i) engine.Step(1.0 / 60.0);
        SceneDrawList list;
        list.Collect(engine.GetWorld());
        ASSERT_EQ(list.emitters.size(), 1u) << look;
        std::vector<engine::render::MeshInstance> first;
        std::vector<engine::render::MeshInstance> again;
        const int count =
            engine::render::ParticleSystem::Build(list.emitters, looks, Vector3::Right(), Vector3::Up(), first);
        // Same emitters, looks and camera axes, with no frame in between: a second build must not
        // depend on anything the first one left behind.
        engine::render::ParticleSystem::Build(list.emitters, looks, Vector3::Right(), Vector3::Up(), again);
        EXPECT_GT(count, 0) << look;
        EXPECT_EQ(first.size(), static_cast<std::size_t>(count));
        ASSERT_EQ(first.size(), again.size());
        // Compares raw bytes, which is stricter than a float tolerance. The size check above keeps
        // the read inside both buffers.
        EXPECT_EQ(0, std::memcmp(first.data(), again.data(), first.size() * sizeof(first[0]))) << look;
        EXPECT_EQ(emitter->Seed(), seed);

        // Thirty more frames bring the total to 36, or 0.6 s, which is past the 0.5 s duration.
        // Collect on the same list must also drop the emitter it held before.
        for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60.0);
        EXPECT_FALSE(emitter->Playing());
        list.Collect(engine.GetWorld());
        EXPECT_TRUE(list.emitters.empty()) << look << ": a spent burst draws nothing";
    }
    // A look name that the table does not hold must yield zero instances rather than fail.
    emitter->look = "Confetti";
    emitter->Restart();
    SceneDrawList list;
    list.Collect(engine.GetWorld());
    std::vector<engine::render::MeshInstance> none;
    EXPECT_EQ(engine::render::ParticleSystem::Build(list.emitters, looks, Vector3::Right(), Vector3::Up(), none), 0);
}

}  // namespace
}  // namespace game
