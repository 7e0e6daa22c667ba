#pragma once
// Builds the gameplay half of the game scene: the lane (floor, side walls, a low back wall, the far
// wall tagged "ForwardWall"), the camera, the aim guide "Director", the danger marker "SpriteWarning",
// the booster buttons' world anchors, and the objects of GameManager (with every scene field but the
// UI references, which GameScene sets once the screens exist) and BlockIndexController.
namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace game {
class GameManager;
}

namespace game::arena {

struct Arena {
    engine::SceneObject* root = nullptr;
    engine::Camera* camera = nullptr;
    GameManager* gameManager = nullptr;
};

Arena BuildArena();

}  // namespace game::arena
