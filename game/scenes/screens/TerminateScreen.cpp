/*
 * Builds the pop-up that shows two cube previews side by side above one button. The previews are
 * stored in the screen's fields, and the button's tap goes to the screen's OnContinueClick.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/BlockUI3D.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateManager.h"
#include "game/screens/StateTerminate.h"

namespace game::screens {

using engine::SceneObject;

StateTerminate* BuildTerminate(SceneObject* root) {
    auto* popup = MakeScreen<StateTerminate>("Terminate", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateTerminate> self = popup;
    SceneObject* panel = PopupFrame(*popup, "NEW RANGE");
    // Equal offsets of 200 to either side keep the pair centred on the panel.
    popup->GrayBlock = CubePreview("GrayBlock", panel, {-200.0f, 60.0f});
    popup->RedBlock = CubePreview("RedBlock", panel, {200.0f, 60.0f});
    MakeButton("Continue", panel, {0.5f, 0.0f}, {0.0f, kFootY}, kWideButtonSize, "CONTINUE",
               OnTap(self, &StateTerminate::OnContinueClick));
    return popup;
}

}  // namespace game::screens
