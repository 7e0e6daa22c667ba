/*
 * Tracks whether a control is pressed and derives its tint from that state, its transition and its
 * interactability. A press counts when the control is interactable, and it also selects the
 * object.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Selectable::SetInteractable(bool value) {
    mInteractable = value;
    // Otherwise a press in progress would still count once the control is turned on again.
    if (!value) mPressed = false;
}

bool Selectable::IsInteractable() const {
    return mInteractable && CanvasGroup::Resolve(GetSceneObject()).interactable;
}

void Selectable::Select() {
    if (EventSystem* events = EventSystem::Current()) events->SetSelectedObject(&GetSceneObject());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = mTargetGraphic.Get()) return g;
    return GetSceneObject().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) { mTargetGraphic = graphic; }

Color Selectable::CurrentTint() const {
    if (mTransition == Transition::None) return Color::White();
    // Tested before pressed, as a canvas group can turn interaction off mid-press.
    if (!IsInteractable()) return mColors.disabled;
    return mPressed ? mColors.pressed : mColors.normal;
}

void Selectable::OnPointerDown(const PointerEventData& /*event*/) {
    if (!IsInteractable()) return;
    mPressed = true;
    Select();
}

void Selectable::OnPointerUp(const PointerEventData& /*event*/) { mPressed = false; }

}  // namespace engine::ui
