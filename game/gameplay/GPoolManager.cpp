/*
 * Hands out scene objects built from templates and takes them back for reuse. Spawn finds or adds
 * the pool of the template and takes an instance from it; Despawn asks the pools which one handed
 * the object out. An object sits in one of two lists, handed out or free, and the bulk returns go
 * through the same ReturnToPool step as a single one. That step deactivates and parks the object
 * before the lists change.
 */
#include "game/gameplay/GPoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"

namespace game {

using engine::Ref;
using engine::SceneObject;

SceneObject* GPoolManager::ObjectPool::Get() {
    // The loop ends with a live free instance or an empty stack. Destroyed entries are popped as
    // they are met, so they are not looked at twice.
    SceneObject* instance = nullptr;
    // Instances destroyed by other code while parked are skipped.
    while (instance == nullptr && !_objectPool.empty()) {
        instance = _objectPool.back().Get();
        _objectPool.pop_back();
    }
    if (instance == nullptr) instance = Create();
    if (instance != nullptr) _spawned.emplace_back(instance);
    return instance;
}

SceneObject* GPoolManager::ObjectPool::Create() { return engine::Instantiate(*_gameObject); }

void GPoolManager::ObjectPool::Push(SceneObject* instance) {
    auto it = std::find(_spawned.begin(), _spawned.end(), Ref<SceneObject>(instance));
    // An object this pool has not handed out is ignored, so a second return of the same instance
    // cannot put it on the free stack twice.
    if (it == _spawned.end()) return;
    _spawned.erase(it);
    _objectPool.emplace_back(instance);
}

bool GPoolManager::ObjectPool::Check(const SceneObject* instance) const {
    return std::any_of(_spawned.begin(), _spawned.end(),
                       [instance](const Ref<SceneObject>& spawned) { return spawned.Get() == instance; });
}

void GPoolManager::ObjectPool::GetSpawned(std::vector<Ref<SceneObject>>& buffer) {
    std::erase_if(_spawned, [](const Ref<SceneObject>& spawned) { return !spawned; });
    buffer.clear();
    buffer.insert(buffer.end(), _spawned.begin(), _spawned.end());
}

SceneObject* GPoolManager::Spawn(const engine::Prefab* prefab) {
    if (prefab == nullptr) {
        engine::Log::Error("Error Unable Spawn null Object");
        return nullptr;
    }
    SceneObject* instance = nullptr;
    auto pool = std::find_if(m_Pools.begin(), m_Pools.end(),
                             [prefab](const ObjectPool& p) { return p.gameObject() == prefab; });
    if (pool != m_Pools.end()) instance = pool->Get();
    if (instance == nullptr) {
        m_Pools.emplace_back(prefab);
        instance = m_Pools.back().Get();
    }
    if (instance == nullptr) return nullptr;
    instance->SetActive(true);
    instance->SetParent(nullptr);
    return instance;
}

void GPoolManager::Despawn(SceneObject* instance) {
    if (instance == nullptr) {
        engine::Log::Error("Error Unable Despawn null Object");
        return;
    }
    bool found = false;
    for (std::size_t i = 0; i < m_Pools.size(); ++i) {
        if (!m_Pools[i].Check(instance)) continue;
        ReturnToPool(m_Pools[i], instance);
        found = true;
    }
    if (!found) engine::Log::Error("Unknown Despawn Object");
}

void GPoolManager::DespawnAll(const engine::Prefab* prefab) {
    if (prefab == nullptr) {
        engine::Log::Error("Error Unable Despawn null Object");
        return;
    }
    auto pool = std::find_if(m_Pools.begin(), m_Pools.end(),
                             [prefab](const ObjectPool& p) { return p.gameObject() == prefab; });
    if (pool == m_Pools.end()) {
        engine::Log::Error("Unknown Despawn Object");
        return;
    }
    ReturnSpawned(*pool);
}

void GPoolManager::DespawnEverything() {
    // By index: a return may add a pool (see m_Pools).
    for (std::size_t i = 0; i < m_Pools.size(); ++i) ReturnSpawned(m_Pools[i]);
}

void GPoolManager::ReturnToPool(ObjectPool& pool, SceneObject* instance) {
    instance->SetActive(false);
    instance->SetParent(&GetSceneObject());
    // Push comes last: while SetActive runs the instance's OnDisable, the object still counts as
    // handed out, so a spawn made from there cannot receive the object being returned.
    pool.Push(instance);
}

void GPoolManager::ReturnSpawned(ObjectPool& pool) {
    // The buffer is taken out while walked, so a bulk return started from an instance's OnDisable
    // works on a list of its own.
    std::vector<Ref<SceneObject>> buffer;
    buffer.swap(m_Buffer);
    pool.GetSpawned(buffer);
    for (const Ref<SceneObject>& spawned : buffer) {
        // An instance may have been destroyed since the copy was made. One returned meanwhile by a
        // nested call is no longer recorded as handed out, and Push then leaves the lists alone.
        if (SceneObject* instance = spawned.Get()) ReturnToPool(pool, instance);
    }
    // Clearing keeps the capacity, and the swap gives that storage back to m_Buffer for the next
    // bulk return.
    buffer.clear();
    m_Buffer.swap(buffer);
}

}  // namespace game
