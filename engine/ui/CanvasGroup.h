#pragma once
// Group settings over a UI subtree: alpha multiplies into every graphic below, interactable gates
// every Selectable below, blocksRaycasts off lets pointer hits pass through the subtree's graphics to
// whatever lies under them. Nested groups multiply alpha and AND the flags. A disabled group (or one on an
// inactive object) has no effect.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class CanvasGroup : public Component {
public:
    // What the groups on an object and above it add up to.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const SceneObject& object);
    // This group's settings folded into `outer` (the state of everything above it).
    State Apply(State outer) const;

    float Alpha() const { return mAlpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool value) { mInteractable = value; }
    bool BlocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { mBlocksRaycasts = value; }

private:
    float mAlpha = 1.0f;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
};

}  // namespace engine::ui
