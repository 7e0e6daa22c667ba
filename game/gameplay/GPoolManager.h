#pragma once
// The object pool: recycles scene objects made from templates (cubes, effects, flying coins). One
// pool per template, keyed by the template's address; a pool hands out free instances first
// (the last returned goes out first) and builds a new copy only when none is free. Returning an
// instance only deactivates it and parks it under the pool manager's object; resetting its state is
// the caller's job. Nothing is destroyed, so after warm-up no instances are created.
//
// Misuse is logged as an error and otherwise ignored: "Error Unable Spawn null Object" (Spawn with
// no template, answers null), "Error Unable Despawn null Object" (Despawn or DespawnAll of null),
// "Unknown Despawn Object" (an object that no pool has handed out, or one already returned).
//
// Instances are held through Refs: one destroyed by other code (a scene load) simply drops out of
// its pool. Main thread only.
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/foundation/SingletonMono.h"

namespace engine {
class Prefab;
}  // namespace engine

namespace game {

class GPoolManager : public SingletonMono<GPoolManager> {
public:
    class ObjectPool {
    public:
        explicit ObjectPool(const engine::Prefab* gameObject) : _gameObject(gameObject) {}

        const engine::Prefab* gameObject() const { return _gameObject; }

        // A free instance (or a new copy when none is free), recorded as handed out.
        engine::SceneObject* Get();
        // A new copy of the template.
        engine::SceneObject* Create();
        // Takes a handed-out instance back onto the free stack.
        void Push(engine::SceneObject* instance);
        // The instance is currently handed out by this pool.
        bool Check(const engine::SceneObject* instance) const;
        // Empties `buffer`, then fills it with the handed-out instances in hand-out order. Entries
        // whose object was destroyed by other code are dropped from the pool on the way.
        void GetSpawned(std::vector<engine::Ref<engine::SceneObject>>& buffer);

        std::size_t FreeCount() const { return _objectPool.size(); }
        std::size_t SpawnedCount() const { return _spawned.size(); }

    private:
        const engine::Prefab* _gameObject;
        std::vector<engine::Ref<engine::SceneObject>> _objectPool;  // a stack: back is the top
        std::vector<engine::Ref<engine::SceneObject>> _spawned;
    };

    // An active, top-level instance of the template; null (and an error) for a null template.
    engine::SceneObject* Spawn(const engine::Prefab* prefab);
    // The spawned instance's component T; null for a null template or one whose root has no T.
    template <class T>
    T* SpawnWith(const engine::Prefab* prefab) {
        engine::SceneObject* object = Spawn(prefab);
        return object ? object->GetComponent<T>() : nullptr;
    }
    void Despawn(engine::SceneObject* instance);
    // Returns every handed-out instance of one template.
    void DespawnAll(const engine::Prefab* prefab);
    // Returns every handed-out instance of every pool.
    void DespawnEverything();

    // In order of creation.
    const std::deque<ObjectPool>& Pools() const { return m_Pools; }

private:
    void ReturnToPool(ObjectPool& pool, engine::SceneObject* instance);
    void ReturnSpawned(ObjectPool& pool);

    // Scratch list of the bulk returns, which walk a copy because returning an instance removes it
    // from the list being walked; kept to avoid allocating on every call.
    std::vector<engine::Ref<engine::SceneObject>> m_Buffer;
    // A deque: a pool stays in place when another is added, which an instance's OnDisable or
    // OnEnable may do (by spawning) in the middle of a return.
    std::deque<ObjectPool> m_Pools;
};

}  // namespace game
