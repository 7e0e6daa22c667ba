/*
 * Builds the home screen as a pop-up with a title and a single play button in the middle.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateHome.h"
#include "game/screens/StateManager.h"

namespace game::screens {

using engine::SceneObject;

StateHome* BuildHome(SceneObject* root) {
    auto* popup = MakeScreen<StateHome>("Home", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateHome> self = popup;
    // The returned panel is used directly as the button's parent, as nothing else is placed on it;
    // the frame still records itself in the state.
    MakeButton("Play", PopupFrame(*popup, "TARVELO"), {0.5f, 0.5f}, {}, kWideButtonSize, "PLAY",
               OnTap(self, &StateHome::OnPlayClick));
    return popup;
}

}  // namespace game::screens
