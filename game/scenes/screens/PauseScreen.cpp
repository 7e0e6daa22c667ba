#include "game/scenes/screens/Screens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateManager.h"
#include "game/screens/StatePause.h"

namespace game::screens {

using engine::SceneObject;

StatePause* BuildPause(SceneObject* root) {
    auto* popup = MakeScreen<StatePause>("Pause", root, StateManager::kPopupSortingOrder);
    engine::Ref<StatePause> self = popup;
    SceneObject* panel = PopupFrame(*popup, "PAUSED");
    MakeButton("Resume", panel, {0.5f, 0.5f}, {0.0f, 150.0f}, kButtonSize, "RESUME",
               OnTap(self, &StatePause::OnCloseClicked));
    MakeButton("Restart", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, kButtonSize, "RESTART",
               OnTap(self, &StatePause::OnRestartClicked));
    MakeButton("Home", panel, {0.5f, 0.5f}, {0.0f, -150.0f}, kButtonSize, "HOME",
               OnTap(self, &StatePause::OnHomeClicked));
    return popup;
}

}  // namespace game::screens
