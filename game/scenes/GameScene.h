#pragma once
// The game scene (build index 1): the arena with its cubes' templates, GameManager and the spawn
// window, then every screen, then the UI references GameManager keeps (the in-game screen's canvas
// rectangle and its booster buttons).
#include <string>

namespace engine {
class SceneManager;
}

namespace game {

inline constexpr int kGameSceneBuildIndex = 1;
inline constexpr const char* kGameSceneName = "Game";

// Builds the scene's objects into the current engine's world; `openingPopup` is the pop-up that opens
// over the game on the first frame (a name from kPopupNames).
void BuildGameScene(const std::string& openingPopup = "Home");
// Registers the game scene's builder under build index 1.
void RegisterGameScene(engine::SceneManager& scenes, std::string openingPopup = "Home");

}  // namespace game
