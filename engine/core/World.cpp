/*
 * Takes components through their life: Awake and OnEnable on activation, Start at a later
 * RunStarts, then the update passes, and at the end OnDisable and OnDestroy. Flags on each
 * component record the steps already taken, so that none is repeated. Destroying has two phases:
 * Destroy marks, tells the observers and queues, while FlushDestroyed calls the handlers and frees
 * the memory. In between, the raw pointers in the lists stay valid, so a handler may destroy
 * things in the middle of an update pass.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

World::World() = default;
World::~World() { Clear(); }

SceneObject* World::CreateObject(std::string name, SceneObject* parent, TransformFactory transformFactory) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name), transformFactory);
    SceneObject* raw = object.get();
    mObjects.push_back(std::move(object));
    if (parent) raw->SetParent(parent, false);
    return raw;
}

void World::Destroy(SceneObject* object) {
    if (object == nullptr || object->mDestroyPending) return;
    if (object->mParent && object->mParent->mDestroyPending) return;  // already going with its parent
    MarkDestroyed(*object);
    mDestroyQueue.push_back(object);
}

void World::MarkDestroyed(SceneObject& o) {
    o.mDestroyPending = true;
    for (auto& c : o.mComponents) {
        // A component destroyed on its own earlier has already been reported to the observers.
        if (c->mDestroyPending) continue;
        c->mDestroyPending = true;
        StopComponent(*c);
    }
    for (SceneObject* child : o.mChildren) MarkDestroyed(*child);
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->mDestroyPending) return;
    component->mDestroyPending = true;
    StopComponent(*component);
    mComponentDestroyQueue.push_back(component);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    // DestroySceneObjects tests only roots, so the mark goes on the root and keeps its whole tree.
    if (object) object->Root()->mKeepAcrossLoads = true;
}

void World::StopComponent(Component& c) {
    // The callback must not add or remove observers, as that would invalidate this loop.
    for (WorldObserver* observer : mObservers) observer->OnComponentStopped(c);
}

void World::ComponentAttached(Component& c) {
    mBehaviours.push_back(&c);
    if (c.mHasUpdate) mUpdaters.push_back(&c);
    if (c.mHasLateUpdate) mLateUpdaters.push_back(&c);
    if (c.mOwner->mActiveInHierarchy && !c.mOwner->mDestroyPending) Activate(c);
}

void World::Activate(Component& c) {
    if (!c.mAwoken) {
        // Set before the call, so that a nested Activate from inside Awake does not run it again.
        // Awake runs even on a disabled component.
        c.mAwoken = true;
        c.Awake();
    }
    // Awake may have disabled or destroyed the component, or deactivated its object, so the state
    // is read afresh.
    if (!c.mEnabled || c.mDestroyPending || !c.mOwner->mActiveInHierarchy) return;
    if (!c.mOnEnableCalled) {
        c.mOnEnableCalled = true;
        c.OnEnable();
    }
    // mStarted outlives a Deactivate, so enabling again calls OnEnable but not a second Start.
    if (!c.mStarted && !c.mStartQueued) {
        c.mStartQueued = true;
        mPendingStart.push_back(&c);
    }
}

void World::Deactivate(Component& c) {
    if (c.mOnEnableCalled) {
        c.mOnEnableCalled = false;
        c.OnDisable();
    }
    StopComponent(c);
}

void World::RunStarts() {
    // Start may add components; those start next frame, before their first Update. The two lists
    // trade places each frame and keep their storage (a pool spawn queues Starts every shot).
    mStarting.swap(mPendingStart);
    for (Component* c : mStarting) {
        if (c == nullptr) continue;
        // Cleared even when Start is skipped below, so that a component inactive now can be queued
        // again by its next Activate.
        c->mStartQueued = false;
        if (c->mStarted || !c->IsActiveAndEnabled()) continue;
        c->mStarted = true;
        c->Start();
    }
    mStarting.clear();
}

void World::RunUpdates() {
    // Indexing (not iterators): Update may add components, which grows the list.
    for (std::size_t i = 0; i < mUpdaters.size(); ++i) {
        Component* c = mUpdaters[i];
        // A component added during this pass is reached too, but its mStarted is still false, so
        // its first Update waits for its Start.
        if (c->mStarted && c->mEnabled && !c->mDestroyPending && c->mOwner->mActiveInHierarchy) c->Update();
    }
}

void World::RunLateUpdates() {
    for (std::size_t i = 0; i < mLateUpdaters.size(); ++i) {
        Component* c = mLateUpdaters[i];
        if (c->mStarted && c->mEnabled && !c->mDestroyPending && c->mOwner->mActiveInHierarchy) c->LateUpdate();
    }
}

void World::BroadcastApplicationPause(bool paused) {
    for (std::size_t i = 0; i < mBehaviours.size(); ++i) {
        Component* c = mBehaviours[i];
        if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

void World::FlushDestroyed() {
    // OnDestroy handlers may destroy more; keep going until nothing is left.
    while (!mDestroyQueue.empty() || !mComponentDestroyQueue.empty()) {
        std::vector<Component*> components;
        // Taking the queue into a local leaves an empty one for handlers to push to while this
        // loop runs.
        components.swap(mComponentDestroyQueue);
        for (Component* c : components) {
            if (c->mOwner->mDestroyPending) continue;  // goes with its object below
            if (c->mOnEnableCalled) {
                c->mOnEnableCalled = false;
                c->OnDisable();
            }
            if (c->mAwoken) c->OnDestroy();
            std::erase(mBehaviours, c);
            std::erase(mUpdaters, c);
            std::erase(mLateUpdaters, c);
            std::replace(mPendingStart.begin(), mPendingStart.end(), c, static_cast<Component*>(nullptr));
            // Frees the component, so it comes after the raw pointers to it are gone from the
            // lists.
            std::erase_if(c->mOwner->mComponents, [c](const auto& owned) { return owned.get() == c; });
        }
        std::vector<SceneObject*> objects;
        objects.swap(mDestroyQueue);
        DeleteNow(std::move(objects));
    }
}

void World::DeleteNow(std::vector<SceneObject*> doomed) {
    if (doomed.empty()) return;
    // A root under a doomed ancestor goes with that ancestor's subtree: walking it too would gather
    // its objects twice and call their OnDestroy twice.
    std::erase_if(doomed, [](const SceneObject* root) {
        for (const SceneObject* p = root->mParent; p; p = p->mParent) {
            if (p->mDestroyPending) return true;
        }
        return false;
    });
    // Every object of every doomed subtree, each once, parents before children.
    std::vector<SceneObject*> all;
    // Breadth first, with the vector serving as its own work queue: A with children B and C, and D
    // under B, gives A, B, C, D. Indices stay valid as it grows.
    for (SceneObject* root : doomed) {
        std::size_t first = all.size();
        all.push_back(root);
        for (std::size_t i = first; i < all.size(); ++i) {
            for (SceneObject* child : all[i]->mChildren) all.push_back(child);
        }
    }
    // OnDisable runs for the whole batch before the first OnDestroy, and no object is freed until
    // both loops are done, so handlers can still reach the batch's other objects.
    for (SceneObject* o : all) {
        // Catches an object attached below a doomed one after the marking.
        if (!o->mDestroyPending) MarkDestroyed(*o);
        o->mDeleting = true;
        for (auto& c : o->mComponents) {
            if (c->mOnEnableCalled) {
                c->mOnEnableCalled = false;
                c->OnDisable();
            }
        }
    }
    for (SceneObject* o : all) {
        for (auto& c : o->mComponents) {
            if (c->mAwoken) c->OnDestroy();
        }
    }
    // A parent outside this batch keeps living (for now: an OnDestroy may have doomed it, and it goes in
    // the next batch), so it must let go of the roots deleted here.
    for (SceneObject* root : doomed) {
        if (root->mParent && !root->mParent->mDeleting) std::erase(root->mParent->mChildren, root);
    }
    // The lists are filtered while the objects are still alive, since the test reads each
    // component's owner.
    auto deleting = [](Component* c) { return c->mOwner->mDeleting; };
    std::erase_if(mBehaviours, deleting);
    std::erase_if(mUpdaters, deleting);
    std::erase_if(mLateUpdaters, deleting);
    for (Component*& c : mPendingStart) {
        if (c && c->mOwner->mDeleting) c = nullptr;
    }
    std::erase_if(mObjects, [](const std::unique_ptr<SceneObject>& o) { return o->mDeleting; });
}

void World::DestroySceneObjects() {
    std::vector<SceneObject*> doomed;
    for (const auto& o : mObjects) {
        if (o->mParent == nullptr && !o->mKeepAcrossLoads) doomed.push_back(o.get());
    }
    for (SceneObject* o : doomed) Destroy(o);
    // The flush also deletes what was queued before this call, even objects marked as kept.
    FlushDestroyed();
}

void World::Clear() {
    std::vector<SceneObject*> doomed;
    for (const auto& o : mObjects) {
        if (o->mParent == nullptr) doomed.push_back(o.get());
    }
    for (SceneObject* o : doomed) Destroy(o);
    FlushDestroyed();
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : mObjects) {
        if (o->mParent == nullptr && !o->mDestroyPending) roots.push_back(o.get());
    }
    return roots;
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& o : mObjects) {
        if (o->mActiveInHierarchy && !o->mDestroyPending && o->mName == name) return o.get();
    }
    return nullptr;
}

// Observers are not owned: remove one before it is deleted, and remember that the world's
// destructor still notifies. One added twice is told twice, and a single removal drops both
// entries.
void World::AddObserver(WorldObserver* observer) { mObservers.push_back(observer); }
void World::RemoveObserver(WorldObserver* observer) { std::erase(mObservers, observer); }

}  // namespace engine
