#pragma once
// Press feedback of a button: on a press while its Button on the same object is interactable, the
// "ButtonClick" effect (canPlaySoundActive), a light haptic through VibrateManager (canVibrate) and, with
// isScaleable1, the object shrinks to 0.95 over 0.1 s; the release grows it back to 1 over 0.1 s. A
// disabled button gives none of it. The scale runs on unscaled time: buttons are pressed under pop-ups,
// where the game's time stands still. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace game {

class GButton : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    bool isScaleable1 = true;
    bool canVibrate = true;
    bool canPlaySoundActive = true;

    static constexpr float kPressedScale = 0.95f;
    static constexpr float kPressSeconds = 0.1f;

    void Start() override;
    void OnPointerDown(const engine::ui::PointerEventData& event) override;
    void OnPointerUp(const engine::ui::PointerEventData& event) override;

private:
    bool Interactable();
    void ScaleTo(float scale);

    engine::Ref<engine::ui::Button> button;
};

}  // namespace game
