#pragma once
// A component that plays one clip at a time on the installed AudioDevice, with a volume and a loop flag.
// Without a device, or without a clip, every call does nothing. Deactivating or destroying the object stops
// the sound.
#include <memory>

#include "engine/core/Component.h"

namespace engine::audio {

class AudioClip;

class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return mClip; }
    // Stops what was playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // 0..1 (clamped); applies at once, also to a sound already playing.
    float Volume() const { return mVolume; }
    void SetVolume(float volume);
    // Applies from the next Play.
    bool Loop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }

    // From the start of the clip; a sound already playing is cut off.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Sounding now: false while paused and once a one-shot clip has ended.
    bool IsPlaying() const;
    bool IsPaused() const { return mPaused; }

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    std::shared_ptr<const AudioClip> mClip;
    float mVolume = 1.0f;
    bool mLoop = false;
    int mVoice = -1;
    bool mPaused = false;
};

}  // namespace engine::audio
