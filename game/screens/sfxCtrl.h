#pragma once
// One effect object's controller. Without a clip (the name did not resolve; none are loaded until the
// engine plays sound, see AudioSystem) the object leaves sfxs and destroys itself on its first frame.
// A one-shot with a clip lives twice the clip's length of game time, so finished effects linger under
// pop-ups (time scale 0) until play resumes; a looping one lives until its caller removes it.
// Main thread only.
#include <string>

#include "engine/core/Component.h"

namespace game {

class sfxCtrl : public engine::Component {
public:
    // The clip's name; empty when the name did not resolve to a loaded clip.
    std::string sfx;
    // Seconds of game time the object lives: twice the clip's length.
    float totalTime = 0.0f;
    float curTime = 0.0f;
    bool isPause = false;
    float volume = 1.0f;
    bool loop = false;

    void PauseSfx();
    void ResumeSfx();

    void Start() override;
    void Update() override;

private:
    void Expire();
};

}  // namespace game
