/*
 * Assembles the playable scene and joins its two halves. The arena is built first and yields
 * GameManager; the screens follow and are tied to it in both directions: listeners are added to
 * GameManager for ads and screens, and GameManager receives pointers into the in-game screen. The
 * scene manager reaches all this through the builder registered at the end.
 */
#include "game/scenes/GameScene.h"

#include <string_view>
#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdsGameListener.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/GameEventLog.h"
#include "game/data/GameData.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/ArenaBuilder.h"
#include "game/scenes/screens/ScreensBuilder.h"
#include "game/screens/ScreensGameListener.h"
#include "game/screens/StateGame.h"
#include "game/screens/StateManager.h"

namespace game {

namespace {

// Depth first, the object itself included.
engine::SceneObject* FindDescendant(engine::SceneObject* object, std::string_view name) {
    if (object == nullptr) return nullptr;
    if (object->Name() == name) return object;
    // Children are searched in order and the first match wins, so of two equal names the later one
    // is not found.
    for (engine::SceneObject* child : object->Children()) {
        if (engine::SceneObject* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void BuildGameScene(const std::string& openingPopup) {
    // Session counts reach the analytics milestones.
    GameData::SetSessionLog(&GameEventLog::LogSession);
    // The game loads both save sets as it wakes, so the ads record must be in the mandatory set first.
    AdsManager::I().RegisterSaveData();
    arena::Arena arena = arena::BuildArena();
    // A null result is allowed for: the arena then keeps only the ads listener, and GameManager's
    // UI references are left as they were.
    StateManager* screens = BuildScreens(nullptr);
    if (screens != nullptr) screens->openingPopup = openingPopup;
    GameManager* gm = arena.gameManager;
    gm->AddListener(*gm->GetSceneObject().AddComponent<AdsGameListener>());
    if (screens != nullptr) gm->AddListener(*screens->GetSceneObject().AddComponent<ScreensGameListener>());
    if (screens != nullptr && screens->StateGame) {
        engine::SceneObject* hud = &screens->StateGame->GetSceneObject();
        gm->StateGameRectTransform = hud;
        // Looked up by name, so renaming the button where the screen is built leaves this pointer
        // null without an error here.
        gm->Boom = FindDescendant(hud, "Boom");
        gm->Rainbow = FindDescendant(hud, "Rainbow");
    }
}

void RegisterGameScene(engine::SceneManager& scenes, std::string openingPopup) {
    // The name is moved into the closure because the builder runs later, when the argument no
    // longer exists.
    scenes.RegisterScene(kGameSceneBuildIndex, kGameSceneName,
                         [openingPopup = std::move(openingPopup)] { BuildGameScene(openingPopup); });
}

}  // namespace game
