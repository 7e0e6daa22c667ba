/*
 * Turns changes of the enabled flag into lifecycle callbacks, and answers whether a component is
 * live on its owner.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const { return mOwner->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
    return mEnabled && !mDestroyPending && mOwner != nullptr && mOwner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // Before Awake, or on an inactive object, only the flag changes and no callback runs.
    if (mOwner == nullptr || mDestroyPending || !mOwner->ActiveInHierarchy() || !mAwoken) return;
    if (enabled) {
        mOwner->GetWorld().Activate(*this);
    } else if (mOnEnableCalled) {
        mOnEnableCalled = false;
        OnDisable();
    }
}

}  // namespace engine
