#pragma once
// Owns every scene object and drives the component lifecycle. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Transform;

// Told when components stop running (their object went inactive, or they are being destroyed), so
// that frame tasks and tweens owned by them stop too.
class WorldObserver {
public:
    virtual ~WorldObserver() = default;
    virtual void OnComponentStopped(Component& component) = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr, TransformFactory transformFactory = nullptr);

    // Deferred: the object (with its children) or component stops now and is deleted at the end
    // of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(SceneObject* object);

    // Deletes everything marked for destruction. Called by the frame loop after LateUpdate. The
    // components of the batch hear OnDisable (the enabled ones), then OnDestroy (the awake ones),
    // parents before children, each once whatever order the destroys came in; what those handlers
    // destroy goes in a further batch.
    void FlushDestroyed();
    // Destroys, at once, every object that is not kept across scene loads.
    void DestroySceneObjects();
    // Destroys every object, at once, kept or not.
    void Clear();

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void BroadcastApplicationPause(bool paused);

    // Top-level objects in creation order.
    std::vector<SceneObject*> RootObjects() const;
    std::size_t ObjectCount() const { return mObjects.size(); }
    // The first active object with that exact name, searched in creation order.
    SceneObject* Find(std::string_view name) const;

    // The first enabled component of type T on an active object, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : mObjects) {
            if (!o->ActiveInHierarchy() || o->IsDestroyPending()) continue;
            if (T* t = o->GetComponent<T>(); t && t->Enabled()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : mObjects) {
            if (!o->ActiveInHierarchy() || o->IsDestroyPending()) continue;
            for (const auto& c : o->Components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled()) out.push_back(t);
            }
        }
        return out;
    }

    void AddObserver(WorldObserver* observer);
    void RemoveObserver(WorldObserver* observer);

private:
    friend class SceneObject;
    friend class Component;

    void ComponentAttached(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void StopComponent(Component& c);
    void MarkDestroyed(SceneObject& o);
    void DeleteNow(std::vector<SceneObject*> doomed);

    std::vector<std::unique_ptr<SceneObject>> mObjects;
    // Components in the order they were added: the order Update and LateUpdate run in. Destroyed
    // components leave these lists in the destroy flush, never during an update pass.
    std::vector<Component*> mBehaviours;
    std::vector<Component*> mUpdaters;      // those that override Update
    std::vector<Component*> mLateUpdaters;  // those that override LateUpdate
    std::vector<Component*> mPendingStart;
    std::vector<Component*> mStarting;  // the Starts of the running frame
    std::vector<SceneObject*> mDestroyQueue;
    std::vector<Component*> mComponentDestroyQueue;
    std::vector<WorldObserver*> mObservers;
};

}  // namespace engine
