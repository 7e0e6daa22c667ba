#pragma once
// A node of the scene: name, tag, layer, active flag, parent and children, a transform and components.
// Objects are created through World (or CreateObject) and owned by it; Destroy is deferred to the
// end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
class SceneObject;

// Builds the transform of a new object; null gives a plain Transform. UI objects pass one that
// makes a rectangle.
using TransformFactory = std::unique_ptr<Transform> (*)(SceneObject& owner);

class SceneObject : public Object {
public:
    // Use World::CreateObject.
    SceneObject(World& world, std::string name, TransformFactory transformFactory);
    ~SceneObject() override;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    // Render and physics layer, 0..31.
    int Layer() const { return mLayer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *mTransform; }
    World& GetWorld() const { return mWorld; }
    SceneObject* Parent() const { return mParent; }
    const std::vector<SceneObject*>& Children() const { return mChildren; }
    SceneObject* Root();
    const SceneObject* Root() const;
    // Reparent; null makes it a top-level object. With worldPositionStays the world pose is kept.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsDestroyPending() const { return mDestroyPending; }
    bool KeptAcrossLoads() const { return Root()->mKeepAcrossLoads; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // Only components that override Update or LateUpdate join those passes: a scene is mostly
        // objects that never update, and an empty virtual call per object per frame adds up.
        raw->mHasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        raw->mHasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mDestroyPending) return t;
        }
        return nullptr;
    }

    // Depth first, this object included; inactive objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (SceneObject* child : mChildren) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy) return;
        for (const auto& c : mComponents) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mDestroyPending) out.push_back(t);
        }
        for (SceneObject* child : mChildren) child->GetComponentsInChildren(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

private:
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();

    World& mWorld;
    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroyPending = false;
    bool mKeepAcrossLoads = false;
    bool mDeleting = false;  // in the destroy batch being flushed now
    SceneObject* mParent = nullptr;
    std::vector<SceneObject*> mChildren;
    std::unique_ptr<Transform> mTransform;
    std::vector<std::unique_ptr<Component>> mComponents;
};

}  // namespace engine
