/*
 * A click reaches the listeners only while the button can interact.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData& /*event*/) {
    if (IsActiveAndEnabled() && IsInteractable()) mOnClick.Invoke();
}

}  // namespace engine::ui
