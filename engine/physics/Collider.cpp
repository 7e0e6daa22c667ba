/*
 * Keeps a box's settings and passes its life cycle on to the physics world: enabling adds it,
 * disabling removes it, destroying releases it. Setters store the new value, then go through
 * Rebuild to renew an existing native side. World pose and extents are computed from the transform
 * on each call.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxOverlap.h"
#include "engine/physics/NativeCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
std::uint64_t NextSerial() {
    // Pre-increment makes the first serial 1.
    static std::uint64_t serial = 0;
    return ++serial;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

Collider::Collider() : mSerial(NextSerial()) {}

// The world removes the collider before it goes (OnDisable/OnDestroy), so the native side is
// already empty here unless no world was ever installed.
Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    if (mIsTrigger == trigger) return;
    mIsTrigger = trigger;
    Rebuild();
}

void Collider::SetCenter(Vector3 center) {
    mCenter = center;
    Rebuild();
}

void Collider::SetSize(Vector3 size) {
    mSize = size;
    Rebuild();
}

Vector3 Collider::WorldCenter() const {
    const Transform& t = GetTransform();
    if (mCenter == Vector3::Zero()) return t.Position();
    // Scale applies before rotation: centre (1,0,0) under scale (2,1,1) gives offset (2,0,0),
    // which is then turned.
    return t.Position() + t.Rotation() * Vector3::Scale(mCenter, t.LossyScale());
}

Quaternion Collider::WorldRotation() const { return GetTransform().Rotation(); }

// Abs keeps extents non-negative under mirroring: size 2 at scale -3 gives 3.
Vector3 Collider::WorldHalfExtents() const { return Abs(Vector3::Scale(mSize, GetTransform().LossyScale())) * 0.5f; }

Vector3 Collider::ClosestPoint(Vector3 point) const {
    return physics::ClosestPointOnBox({WorldCenter(), WorldRotation(), WorldHalfExtents()}, point);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetSceneObject().GetComponent<Rigidbody>(); }

void Collider::Awake() {}

void Collider::OnEnable() {
    if (auto* world = physics::PhysicsWorld::Find()) world->Add(*this);
}

void Collider::OnDisable() {
    // Counted even when no world exists.
    ++mLife;
    if (auto* world = physics::PhysicsWorld::Find()) world->Remove(*this);
}

void Collider::OnDestroy() {
    if (auto* world = physics::PhysicsWorld::Find()) world->Release(*this);
}

void Collider::Rebuild() {
    // Without a native side there is nothing to renew; the stored settings suffice.
    if (!mNative) return;
    auto* world = physics::PhysicsWorld::Find();
    if (!world) return;
    bool wasInWorld = mNative->inWorld;
    world->Release(*this);
    // A collider outside the simulation must not enter it through a setter.
    if (wasInWorld) world->Add(*this);
}

}  // namespace engine
