/*
 * Builds the compliment pop-up: a titled frame, a cube preview and two buttons along the panel's
 * foot. The preview and the video button are stored in the state component, while the refusal
 * button reaches it through a guarded tap.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/gameplay/BlockUI3D.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateCompliment.h"
#include "game/screens/StateManager.h"

namespace game::screens {

using engine::SceneObject;

StateCompliment* BuildCompliment(SceneObject* root) {
    auto* popup = MakeScreen<StateCompliment>("Compliment", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateCompliment> self = popup;
    SceneObject* panel = PopupFrame(*popup, "AMAZING!");
    popup->BlockUI3D = CubePreview("BlockUI3D", panel, {0.0f, 80.0f});
    // At centres 200 and -200 the two 380-wide buttons leave a 20-unit gap; this one spans x 10 to
    // 390, within the panel's half width of 450.
    popup->VideoReward = MakeButton("VideoReward", panel, {0.5f, 0.0f}, {200.0f, kFootY}, kButtonSize, "x8 VIDEO", {},
                                    ButtonKind::Video);
    MakeButton("NoThanks", panel, {0.5f, 0.0f}, {-200.0f, kFootY}, kButtonSize, "NO THANKS",
               OnTap(self, &StateCompliment::OnNoThanksClicked), ButtonKind::Secondary);
    return popup;
}

}  // namespace game::screens
