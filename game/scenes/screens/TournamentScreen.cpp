/*
 * Builds the tournament pop-up, a bare GameState with one close button.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/GameState.h"
#include "game/screens/StateManager.h"

namespace game::screens {

using engine::SceneObject;

GameState* BuildTournament(SceneObject* root) {
    auto* popup = MakeScreen<GameState>("Tournament", root, StateManager::kPopupSortingOrder);
    engine::Ref<GameState> self = popup;
    // GameState has no close handler to bind, so the lambda does the checks itself: the screen
    // must still exist and be fully shown.
    CloseButton(PopupFrame(*popup, "TOURNAMENT"), [self] {
        if (self && self->TakesInput()) StateManager::I().ExitPopUp();
    });
    return popup;
}

}  // namespace game::screens
