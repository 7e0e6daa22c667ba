#pragma once
// What a collider holds on the Bullet side. Internal to engine/physics: Bullet's types are only
// forward-declared here, and only this module's .cpp files see their definitions.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

class btBoxShape;
class btCollisionObject;
class btRigidBody;

namespace engine::physics {

struct NativeCollider {
    btBoxShape* shape = nullptr;
    btCollisionObject* object = nullptr;  // a btRigidBody for solid colliders
    btRigidBody* body = nullptr;          // set for solid colliders (dynamic or static)
    bool dynamic = false;
    // The pose and scale last exchanged with Bullet; a transform that differs was moved by game
    // code and teleports the body.
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    Vector3 syncedScale;
};

}  // namespace engine::physics
