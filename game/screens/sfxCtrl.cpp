/*
 * Times one sound effect's life and removes its object when it ends. Start sets the lifetime,
 * Update advances it unless paused or looping, and both end in Expire.
 */
#include "game/screens/sfxCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/screens/AudioSystem.h"

namespace game {

void sfxCtrl::Start() {
    if (sfx.empty()) {
        Expire();
        return;
    }
    const auto clip = AudioSystem::allMusic.find(sfx);
    // A name missing from allMusic gives 0, so a one-shot expires on its first unpaused Update.
    totalTime = clip != AudioSystem::allMusic.end() ? 2.0f * clip->second : 0.0f;
}

void sfxCtrl::Update() {
    if (isPause || loop) return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= totalTime) Expire();
}

void sfxCtrl::PauseSfx() {
    if (!isPause) isPause = true;
}

void sfxCtrl::ResumeSfx() {
    if (isPause) isPause = false;
}

void sfxCtrl::Expire() {
    AudioSystem::RemoveEffect(&GetSceneObject());
    engine::Destroy(&GetSceneObject());
}

}  // namespace game
