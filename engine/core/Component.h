#pragma once
// Behaviour attached to a scene object. The frame loop calls the lifecycle in this order: Awake when
// the object first becomes active, OnEnable, Start before the first Update, then Update and
// LateUpdate every frame while enabled and active, OnDisable, OnDestroy.
#include "engine/core/Object.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& GetSceneObject() const { return *mOwner; }
    Transform& GetTransform() const;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    // Destroy was called on the component or its object; it goes at the end of the frame.
    bool IsDestroyPending() const { return mDestroyPending; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Every fixed step while another collider stays inside one of this object's triggers.
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* mOwner = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mOnEnableCalled = false;  // between OnEnable and OnDisable
    bool mStarted = false;
    bool mStartQueued = false;
    bool mDestroyPending = false;
    bool mHasUpdate = true;
    bool mHasLateUpdate = true;
};

}  // namespace engine
