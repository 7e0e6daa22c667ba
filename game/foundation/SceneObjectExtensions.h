#pragma once
// Operations over a scene object and everything under it.

namespace engine {
class SceneObject;
}

namespace game {

class SceneObjectExtensions {
public:
    // Sets the render and physics layer (0..31) of the object, then of each child, depth first.
    static void SetLayerRecursively(engine::SceneObject& object, int layer);
};

}  // namespace game
