#pragma once
// A button that looks pushed in: while its Button on the same object is interactable, a press turns its drop
// shadow off and the release turns it back on. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {
class Button;
class Shadow;
}  // namespace engine::ui

namespace game {

class GButtonRealShadowHelper : public engine::Component,
                                public engine::ui::IPointerDownHandler,
                                public engine::ui::IPointerUpHandler {
public:
    // The button's drop shadow; set by the scene.
    engine::Ref<engine::ui::Shadow> shadow;

    void OnPointerDown(const engine::ui::PointerEventData& event) override;
    void OnPointerUp(const engine::ui::PointerEventData& event) override;

private:
    void ShowShadow(bool shown);
};

}  // namespace game
