/*
 * Applies one layer to a whole object tree by recursion, each parent before its children.
 */
#include "game/foundation/SceneObjectExtensions.h"

#include "engine/core/SceneObject.h"

namespace game {

void SceneObjectExtensions::SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::SceneObject* child : object.Children()) SetLayerRecursively(*child, layer);
}

}  // namespace game
