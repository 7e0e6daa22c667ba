/*
 * Builds the rating pop-up: a titled panel with one button, which postpones the choice through the
 * state's OnLaterClicked.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateManager.h"
#include "game/screens/StateRating.h"

namespace game::screens {

using engine::SceneObject;

StateRating* BuildRating(SceneObject* root) {
    auto* popup = MakeScreen<StateRating>("Rating", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateRating> self = popup;
    // With no partner beside it, the button sits at x 0 instead of the 200 either side used for
    // foot pairs.
    MakeButton("Later", PopupFrame(*popup, "ENJOYING TARVELO?"), {0.5f, 0.0f}, {0.0f, kFootY}, kButtonSize, "LATER",
               OnTap(self, &StateRating::OnLaterClicked), ButtonKind::Secondary);
    return popup;
}

}  // namespace game::screens
