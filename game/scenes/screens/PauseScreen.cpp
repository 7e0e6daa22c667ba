/*
 * Builds the pause pop-up: a shorter panel with three wide buttons stacked around a common middle,
 * each bound to the state component through a guarded tap. Resuming goes through the pop-up's
 * close handler.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateManager.h"
#include "game/screens/StatePause.h"

namespace game::screens {

using engine::SceneObject;

// The three buttons' middle, below the panel's centre so the stack clears the title.
constexpr float kStackY = -60.0f;

StatePause* BuildPause(SceneObject* root) {
    auto* popup = MakeScreen<StatePause>("Pause", root, StateManager::kPopupSortingOrder);
    engine::Ref<StatePause> self = popup;
    SceneObject* panel = PopupFrame(*popup, "PAUSED", kShortPanelSize);
    // The stack's centres are 108, -60 and -228. This button's top edge is at 183, and the title's
    // box on the 820-high panel ends at 218, so 35 units stay clear.
    MakeButton("Resume", panel, {0.5f, 0.5f}, {0.0f, kStackY + space::kRow}, kWideButtonSize, "RESUME",
               OnTap(self, &StatePause::OnCloseClicked));
    MakeButton("Restart", panel, {0.5f, 0.5f}, {0.0f, kStackY}, kWideButtonSize, "RESTART",
               OnTap(self, &StatePause::OnRestartClicked), ButtonKind::Secondary);
    MakeButton("Home", panel, {0.5f, 0.5f}, {0.0f, kStackY - space::kRow}, kWideButtonSize, "HOME",
               OnTap(self, &StatePause::OnHomeClicked), ButtonKind::Secondary);
    return popup;
}

}  // namespace game::screens
