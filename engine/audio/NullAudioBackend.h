#pragma once
// Sound that goes nowhere, for headless runs, tests, and a machine whose audio device would not open. Clips
// are read (so their lengths are real) and voices keep time on the engine's unscaled clock: a one-shot voice
// plays for its clip's length, a looping one until stopped, and paused time does not count.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

class NullAudioBackend final : public AudioBackend {
public:
    LoadedClip Load(const std::string& path, std::string& error) override;
    int Play(int clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

private:
    struct Voice {
        double seconds = 0.0;
        bool loop = false;
        double startedAt = 0.0;
        double pausedAt = -1.0;  // < 0: not paused
        double pausedFor = 0.0;
        bool stopped = false;
    };

    bool Sounding(const Voice& voice) const;

    std::vector<double> mClipSeconds;
    std::unordered_map<int, Voice> mVoices;
    int mNextVoice = 0;
};

}  // namespace engine::audio
