#pragma once
// Where sound goes: SDL2_mixer (MixerAudioBackend) or nowhere (NullAudioBackend). Clips and voices are
// plain handles. A voice handle is never reused within a backend, so a stale one stays harmless: it reads as
// not playing and calls on it do nothing.
#include <string>

namespace engine::audio {

class AudioBackend {
public:
    struct LoadedClip {
        int handle = -1;  // -1: not loaded
        double seconds = 0.0;
    };

    virtual ~AudioBackend() = default;

    // Decodes the WAV file at `path`; on failure a handle of -1 and the reason in `error`.
    virtual LoadedClip Load(const std::string& path, std::string& error) = 0;
    // Starts a loaded clip on a free voice at `volume` (0..1), once or looping. -1 when no voice is free.
    virtual int Play(int clip, float volume, bool loop) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    // Sounding now: started, neither paused, stopped nor finished.
    virtual bool IsPlaying(int voice) const = 0;
};

}  // namespace engine::audio
