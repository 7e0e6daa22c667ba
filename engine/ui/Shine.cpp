/*
 * Play restarts a progress that Update advances by frame time over duration, until it is held at 1
 * and stops.
 */
#include "engine/ui/Shine.h"

#include "engine/core/Time.h"

namespace engine::ui {

void Shine::Play() {
    mProgress = 0.0f;
    mPlaying = true;
}

void Shine::Update() {
    if (!mPlaying) return;
    mProgress = mDuration > 0.0f ? mProgress + Time::UnscaledDeltaTime() / mDuration : 1.0f;
    if (mProgress >= 1.0f) {
        mProgress = 1.0f;
        mPlaying = false;
    }
}

}  // namespace engine::ui
