/*
 * Runs a prefab's builder in the current engine's world and optionally puts the result under a
 * parent.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

SceneObject* Prefab::Build(World& world) const {
    SceneObject* root = mBuilder ? mBuilder(world) : nullptr;
    TV_ASSERT(root != nullptr, "a prefab's builder must create and return its root object");
    return root;
}

SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent) {
    SceneObject* root = prefab.Build(Engine::Current().GetWorld());
    // False keeps the local pose, so the built offset now counts from the parent.
    if (root && parent) root->SetParent(parent, false);
    return root;
}

}  // namespace engine
