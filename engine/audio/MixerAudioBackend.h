#pragma once
// Sound through SDL2_mixer: one output device (44.1 kHz, 16-bit stereo, about 23 ms of buffer), 32 voices.
// SDL picks the driver; SDL_AUDIODRIVER chooses one ("dummy" for silence at real-time pace, "disk" with
// SDL_DISKAUDIOFILE to write what is played to a raw file). One may be open at a time. Main thread only.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kVoices = 32;

    // nullptr, with the reason in `error`, when no audio device opens (no sound card, no driver).
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;

    LoadedClip Load(const std::string& path, std::string& error) override;
    int Play(int clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

private:
    struct State;
    explicit MixerAudioBackend(std::unique_ptr<State> state);

    std::unique_ptr<State> mState;
};

}  // namespace engine::audio
