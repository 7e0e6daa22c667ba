/*
 * Runs an effect's clock from zero at each enable and hands the object back to the pool once its
 * duration is reached.
 */
#include "game/gameplay/PooledEffect.h"

#include "engine/core/Time.h"
#include "game/gameplay/GPoolManager.h"

namespace game {

float PooledEffect::Progress() const {
    // A zero or negative duration counts as finished, which also avoids dividing by zero.
    if (duration <= 0.0f) return 1.0f;
    float p = mElapsed / duration;
    return p < 1.0f ? p : 1.0f;
}

void PooledEffect::OnEnable() { mElapsed = 0.0f; }

void PooledEffect::Update() {
    mElapsed += realTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    if (mElapsed < duration) return;
    GPoolManager::I().Despawn(&GetSceneObject());
}

}  // namespace game
