#pragma once
// One effect object's controller. On its first frame it adds an AudioSource and plays its clip; without a
// clip (the name did not resolve, or no device is installed, see AudioSystem) the object leaves sfxs and
// destroys itself instead. A one-shot lives twice the clip's length of game time, so finished effects linger
// under pop-ups (time scale 0) until play resumes, while the clip itself plays in real time; a looping one
// lives until its caller removes it. Main thread only.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace game {

class sfxCtrl : public engine::Component {
public:
    // The clip to play; none when the name did not resolve to a loaded clip.
    std::shared_ptr<const engine::audio::AudioClip> sfx;
    // Seconds of game time the object lives: twice the clip's length.
    float totalTime = 0.0f;
    // Seconds of game time since the first frame.
    float curTime = 0.0f;
    bool isPause = false;
    // The source playing the clip, added on the first frame.
    engine::Ref<engine::audio::AudioSource> AS;
    // 0..1.
    float volume = 1.0f;
    // Loop the clip and never expire.
    bool loop = false;

    void PauseSfx();
    void ResumeSfx();

    void Start() override;
    void Update() override;

private:
    void Expire();
};

}  // namespace game
