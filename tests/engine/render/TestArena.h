#pragma once
// A fixed arena for the renderer's tests, laid out like the game's lane: floor and walls, the camera behind
// the launch point, the danger marker (red), the aim guide, numbered cubes with a label on every face, a gold
// and a black booster cube, and two particle bursts. Built into the current engine's world.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
class ParticleEmitter;
class SceneObject;
}  // namespace engine

struct TestArena {
    engine::Camera* camera = nullptr;
    std::vector<engine::SceneObject*> cubes;
    engine::SceneObject* gold = nullptr;
    engine::SceneObject* black = nullptr;
    std::vector<engine::ParticleEmitter*> emitters;

    static TestArena Build();
    // A plain numbered cube with six face labels; `euler` in degrees.
    static engine::SceneObject* AddCube(engine::Vector3 position, engine::Vector3 euler, const char* text,
                                        engine::Color color);
};
