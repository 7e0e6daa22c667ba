/*
 * Switches a button's shadow off on press and on at release, both through ShowShadow.
 */
#include "game/screens/GButtonRealShadowHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shadow.h"

namespace game {

void GButtonRealShadowHelper::ShowShadow(bool shown) {
    // Looked up on each event, so the current button state counts; with no Button on the object
    // the shadow is left alone.
    const engine::ui::Button* button = GetSceneObject().GetComponent<engine::ui::Button>();
    if (button == nullptr || !button->IsInteractable()) return;
    if (engine::ui::Shadow* effect = shadow.Get()) effect->SetEnabled(shown);
}

void GButtonRealShadowHelper::OnPointerDown(const engine::ui::PointerEventData& /*event*/) { ShowShadow(false); }

void GButtonRealShadowHelper::OnPointerUp(const engine::ui::PointerEventData& /*event*/) { ShowShadow(true); }

}  // namespace game
