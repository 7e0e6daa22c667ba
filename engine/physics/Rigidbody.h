#pragma once
// A dynamic body driven by the physics world. Its shape is the solid collider on the same object;
// with that collider switched off the body is out of the simulation and keeps its velocity for
// when it returns. Units: world units, seconds, kilograms; forces in newtons.
#include "engine/core/Component.h"

class btRigidBody;

namespace engine::physics {
class PhysicsWorld;
}
#include "engine/core/Vector3.h"

namespace engine {

class Collider;

enum class ForceMode {
    Force,           // over one fixed step, mass-dependent
    Acceleration,    // over one fixed step, mass-independent
    Impulse,         // at once, mass-dependent
    VelocityChange,  // at once, mass-independent
};

enum class RigidbodyConstraints { None, FreezeAll };

class Rigidbody : public Component {
public:
    float Mass() const { return mMass; }
    void SetMass(float mass);
    // Linear and angular drag: the velocity loses about drag × 100 % per second.
    float Drag() const { return mDrag; }
    void SetDrag(float drag);
    float AngularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return mUseGravity; }
    void SetUseGravity(bool use);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    // FreezeAll locks position and rotation (hits no longer move the body); None frees both.
    RigidbodyConstraints Constraints() const { return mConstraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Force and Acceleration act during the next fixed step only.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void Awake() override;
    void OnDestroy() override;

private:
    friend class physics::PhysicsWorld;
    friend class Collider;

    Collider* SolidCollider() const;
    btRigidBody* Body() const;  // null while out of the simulation

    float mMass = 1.0f;
    float mDrag = 0.0f;
    float mAngularDrag = 0.05f;
    bool mUseGravity = true;
    RigidbodyConstraints mConstraints = RigidbodyConstraints::None;
    // Kept while the body is out of the simulation (its collider off).
    Vector3 mVelocity;
    Vector3 mAngularVelocity;
    Vector3 mPendingForce;
    Vector3 mPendingTorque;
};

}  // namespace engine
