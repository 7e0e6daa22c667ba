/*
 * Builds the game-over pop-up: a title, score and best labels stored in the state component, and
 * two foot buttons that call back into it through guarded taps.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateGameOver.h"
#include "game/screens/StateManager.h"

namespace game::screens {

using engine::SceneObject;

StateGameOver* BuildGameOver(SceneObject* root) {
    auto* popup = MakeScreen<StateGameOver>("GameOver", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateGameOver> self = popup;
    SceneObject* panel = PopupFrame(*popup, "GAME OVER");
    popup->Score =
        Label("Score", panel, {0.5f, 0.5f}, {0.0f, 200.0f}, {800.0f, 140.0f}, type::kDisplay, "0", palette::kInkGold);
    // Prefix and number share one string, so new text for this label has to include the prefix
    // again.
    popup->Best =
        Label("Best", panel, {0.5f, 0.5f}, {0.0f, 60.0f}, {800.0f, 90.0f}, type::kBody, "BEST: 0", palette::kInkMuted);
    MakeButton("Restart", panel, {0.5f, 0.0f}, {-200.0f, kFootY}, kButtonSize, "RESTART",
               OnTap(self, &StateGameOver::OnRestartClicked));
    MakeButton("Home", panel, {0.5f, 0.0f}, {200.0f, kFootY}, kButtonSize, "HOME",
               OnTap(self, &StateGameOver::OnHomeClicked), ButtonKind::Secondary);
    return popup;
}

}  // namespace game::screens
