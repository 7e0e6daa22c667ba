#pragma once
// A box collider: solid, or a trigger that reports every fixed step while another collider stays
// inside it (OnTriggerStay on the components of the trigger's object), sleeping bodies included.
// Switching the component off takes the collider out of the simulation and of every query at once.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

namespace physics {
struct NativeCollider;
class PhysicsWorld;
}  // namespace physics

class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return mIsTrigger; }
    void SetTrigger(bool trigger);
    // Box centre in the object's local space, and full edge lengths before the object's scale.
    Vector3 Center() const { return mCenter; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return mSize; }
    void SetSize(Vector3 size);

    // The point of this collider nearest to `point` (the point itself when it is inside).
    Vector3 ClosestPoint(Vector3 point) const;
    // World pose and half extents of the box, scale applied.
    Vector3 WorldCenter() const;
    Quaternion WorldRotation() const;
    Vector3 WorldHalfExtents() const;
    // The rigidbody on this object, if any.
    Rigidbody* AttachedRigidbody() const;

    // Stable identity for ordering query results: the order colliders were created in.
    std::uint64_t Serial() const { return mSerial; }
    // Grows each time the collider is switched off (or its object deactivated): a report taken in one
    // stretch of simulation never reaches a later one, as when a pooled object leaves and comes back
    // within the same step.
    std::uint32_t Life() const { return mLife; }

    // A slot for the component that speaks for this collider (the game's cube on its two boxes), so a
    // trigger handler reaches it without a component search. Typed: User<T>() is null unless the slot
    // was set with a T. The user must outlive the collider or clear the slot (SetUser<T>(nullptr)).
    template <typename T>
    void SetUser(T* user) {
        mUser = user;
        mUserType = user ? UserType<T>() : nullptr;
    }
    template <typename T>
    T* User() const {
        return mUserType == UserType<T>() ? static_cast<T*>(mUser) : nullptr;
    }

    // Asked, for a trigger, when a step's touches are gathered (before any report of that step goes
    // out): false when no component of its object could act on touching `other`, and the touch is not
    // reported in that step. So it may refuse only what the step's own handlers cannot make matter.
    // The object's owner sets it where it knows every handler (a template); null lets every touch out.
    using ReportFilter = bool (*)(const Collider& trigger, const Collider& other);
    void SetReportFilter(ReportFilter filter) { mReportFilter = filter; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class physics::PhysicsWorld;
    friend class Rigidbody;

    void Rebuild();
    // Whether this is a trigger that reports touching `other` in this step.
    bool Hears(const Collider& other) const { return mIsTrigger && (!mReportFilter || mReportFilter(*this, other)); }

    // One address per type, for the user slot's check.
    template <typename T>
    static const void* UserType() {
        static const char key = 0;
        return &key;
    }

    Vector3 mCenter;
    Vector3 mSize = Vector3::One();
    bool mIsTrigger = false;
    std::uint64_t mSerial;
    std::uint32_t mLife = 0;
    void* mUser = nullptr;
    const void* mUserType = nullptr;
    ReportFilter mReportFilter = nullptr;
    std::unique_ptr<physics::NativeCollider> mNative;
};

// The box collider the game's objects carry; the only collider shape the game uses.
class BoxCollider : public Collider {};

}  // namespace engine
