#pragma once
// Builds every screen of the game scene under `root`: the screen manager with its shield, the in-game
// screen "Game" with its full-screen input surface (pointer down, drag and up go to GameManager's
// OnTouchDown / OnTouchMove / OnTouchUp), the gameplay pop-ups and the named pop-ups of the other
// screens, each on its own canvas (one builder per screen, Screens.h). Layout is rough, in canvas units
// of the 1080 x 1920 portrait reference. Returns the StateManager. Needs a current engine with the UI
// event system installed.
namespace engine {
class SceneObject;
}

namespace game {

class StateManager;

// Canvas sort orders: the HUD under the pop-ups (which sort from StateManager::kPopupSortingOrder up),
// the shield over everything.
struct ScreenSortOrder {
    static constexpr int Game = 0;
    static constexpr int Shield = 1000;
};

StateManager* BuildScreens(engine::SceneObject* root);

}  // namespace game
