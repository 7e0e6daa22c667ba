#pragma once
// What a collider holds on the Bullet side. Internal to engine/physics: Bullet's types are only
// forward-declared here, and only this module's .cpp files see their definitions.
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxOverlap.h"

struct btBroadphaseProxy;
class btBoxShape;
class btCollisionObject;
class btRigidBody;

namespace engine {
class Rigidbody;
}

namespace engine::physics {

struct NativeCollider {
    btBoxShape* shape = nullptr;
    btCollisionObject* object = nullptr;  // a btRigidBody for solid colliders
    btRigidBody* body = nullptr;          // set for solid colliders (dynamic or static)
    bool dynamic = false;
    // Out of the world while its collider is switched off; the Bullet objects are kept for its return,
    // so a cube going back to the pool and out again allocates nothing.
    bool inWorld = false;
    // In Bullet's world since it was first switched on, switched off or not: taking a body out and
    // putting it back would free and allocate its broadphase proxy every time.
    bool inBullet = false;
    Rigidbody* rigidbody = nullptr;  // the body's component, for dynamic colliders
    // The box as it stood after the last step, and its world bounds, for the trigger tests of that step.
    OrientedBox box;
    Vector3 boundsMin;
    Vector3 boundsMax;
    // Its place in the trigger pairs' broadphase (made when first switched on, kept while off).
    btBroadphaseProxy* pairProxy = nullptr;
    // Its place among the world's colliders in the last step: reports go out trigger by trigger in
    // the order the colliders first joined the world.
    std::uint32_t order = 0;
    // The pose and scale last exchanged with Bullet; a transform that differs was moved by game
    // code and teleports the body.
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    Vector3 syncedScale;
};

}  // namespace engine::physics
