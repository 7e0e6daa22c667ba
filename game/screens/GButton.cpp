/*
 * Turns pointer presses into sound, haptics and a scale animation. Both pointer handlers first ask
 * Interactable, then pass the wanted scale to ScaleTo.
 */
#include "game/screens/GButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/VibrateManager.h"

namespace game {

void GButton::Start() { button = GetSceneObject().GetComponent<engine::ui::Button>(); }

bool GButton::Interactable() {
    // Looks the button up again when the reference is empty, so a press that comes before Start
    // still works.
    if (!button) button = GetSceneObject().GetComponent<engine::ui::Button>();
    const engine::ui::Button* target = button.Get();
    return target != nullptr && target->IsInteractable();
}

void GButton::ScaleTo(float scale) {
    engine::Transform& transform = GetSceneObject().GetTransform();
    // A quick tap releases before the shrink has ended; killing it keeps two tweens from driving
    // one scale.
    engine::Tweens::Kill(transform);
    engine::Tween::Scale(transform, scale, kPressSeconds).SetUpdate(true);
}

void GButton::OnPointerDown(const engine::ui::PointerEventData& /*event*/) {
    if (!Interactable()) return;
    if (canPlaySoundActive) AudioSystem::playEffect("ButtonClick", 1.0f);
    if (canVibrate) VibrateManager::I().Haptic(HapticTypes::LightImpact);
    if (isScaleable1) ScaleTo(kPressedScale);
}

void GButton::OnPointerUp(const engine::ui::PointerEventData& /*event*/) {
    if (Interactable() && isScaleable1) ScaleTo(1.0f);
}

}  // namespace game
