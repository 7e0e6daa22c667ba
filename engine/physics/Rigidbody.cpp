#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The Bullet-facing members (velocities, constraints, forces, sleep) live in PhysicsWorld.cpp,
// beside the body they drive.

Collider* Rigidbody::SolidCollider() const {
    for (const auto& c : GetSceneObject().Components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider && !collider->IsTrigger()) return collider;
    }
    return nullptr;
}

// A collider that joined the world before this body existed was made static: make it dynamic.
void Rigidbody::Awake() {
    if (Collider* solid = SolidCollider()) solid->Rebuild();
}

void Rigidbody::OnDestroy() {
    if (Collider* solid = SolidCollider()) solid->Rebuild();
}

void Rigidbody::SetMass(float mass) {
    mMass = mass > 0.0f ? mass : 0.0001f;
    if (Collider* solid = SolidCollider()) solid->Rebuild();
}

void Rigidbody::SetDrag(float drag) {
    mDrag = drag < 0.0f ? 0.0f : drag;
    if (Collider* solid = SolidCollider()) solid->Rebuild();
}

void Rigidbody::SetAngularDrag(float drag) {
    mAngularDrag = drag < 0.0f ? 0.0f : drag;
    if (Collider* solid = SolidCollider()) solid->Rebuild();
}

void Rigidbody::SetUseGravity(bool use) {
    mUseGravity = use;
    if (Collider* solid = SolidCollider()) solid->Rebuild();
}

}  // namespace engine
