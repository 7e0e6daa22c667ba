/*
 * Folds the live canvas groups from an object up to its root into one state.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

CanvasGroup::State CanvasGroup::Resolve(const SceneObject& object) {
    State state;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            if (auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->IsActiveAndEnabled()) {
                // The walk goes upwards, but products and ANDs do not depend on order: alphas 0.5
                // and 0.4 give 0.2 either way.
                state = group->Apply(state);
            }
        }
    }
    return state;
}

CanvasGroup::State CanvasGroup::Apply(State outer) const {
    return {outer.alpha * mAlpha, outer.interactable && mInteractable, outer.blocksRaycasts && mBlocksRaycasts};
}

void CanvasGroup::SetAlpha(float alpha) { mAlpha = Mathf::Clamp01(alpha); }

}  // namespace engine::ui
