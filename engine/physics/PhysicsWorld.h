#pragma once
// The physics world on Bullet, installed into the engine as a service. It steps at the engine's
// fixed 1/60 s, keeps bodies and transforms in step, and after each step delivers the trigger reports
// collected in it — so handlers may switch colliders off, return objects to the pool and spawn new
// ones. Bullet types never leave this module.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Collider;
class Engine;
}  // namespace engine

namespace engine::physics {

struct BulletWorld;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Adds the world to the engine and hooks its step into the physics phase.
    static PhysicsWorld& Install(Engine& engine);
    // The current engine's world; asserts when none is installed.
    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    Vector3 Gravity() const { return mGravity; }
    void SetGravity(Vector3 gravity);

    // Every enabled collider (solid or trigger) overlapping the box, on a layer in `layerMask`
    // (bit n = layer n), ordered by creation. Touching counts as overlapping. The list is reused by
    // the next query (the danger test runs every frame and allocates nothing): copy it to keep it.
    const std::vector<Collider*>& OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                             std::uint32_t layerMask);

    // One fixed step: pending forces, Bullet, transforms, then trigger reports.
    void Step(float dt);
    int StepCount() const { return mStepCount; }

    // Internal: colliders join and leave the simulation; Release frees a collider's Bullet objects
    // (its shape or kind changed, or it is going away).
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Release(Collider& collider);

private:
    void SyncToBullet();
    void SyncFromBullet();
    void CollectAndDeliverTriggers();

    std::unique_ptr<BulletWorld> mBullet;
    std::vector<Collider*> mColliders;  // in simulation
    std::vector<Collider*> mQueryHits;
    Vector3 mGravity{0.0f, -9.81f, 0.0f};
    int mStepCount = 0;
};

}  // namespace engine::physics
