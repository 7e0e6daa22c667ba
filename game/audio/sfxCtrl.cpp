#include "game/audio/sfxCtrl.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/audio/AudioSystem.h"

namespace game {

void sfxCtrl::Start() {
    if (sfx == nullptr) {
        Expire();
        return;
    }
    engine::audio::AudioSource* source = GetSceneObject().AddComponent<engine::audio::AudioSource>();
    AS = source;
    source->SetClip(sfx);
    totalTime = 2.0f * static_cast<float>(sfx->Length());
    source->SetVolume(volume);
    source->SetLoop(loop);
    source->Play();
    // Paused before its first frame (PauseSound in the frame it was played): it waits, from the start of
    // the clip, for ResumeSfx like every other paused effect.
    if (isPause) source->Pause();
}

void sfxCtrl::Update() {
    if (isPause || loop) return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= totalTime) Expire();
}

void sfxCtrl::PauseSfx() {
    if (isPause) return;
    if (engine::audio::AudioSource* source = AS.Get()) source->Pause();
    isPause = true;
}

void sfxCtrl::ResumeSfx() {
    if (!isPause) return;
    if (engine::audio::AudioSource* source = AS.Get()) source->UnPause();
    isPause = false;
}

void sfxCtrl::Expire() {
    AudioSystem::RemoveEffect(&GetSceneObject());
    engine::Destroy(&GetSceneObject());
}

}  // namespace game
