#pragma once
// The engine's sound output, installed as a service: loads clips by name from the "Sounds" folder under the
// assets root and plays them on voices for AudioSource. Two kinds:
//   Install      the real output through SDL2_mixer. When no device opens (a machine without a sound card,
//                a missing driver) the reason is logged once and the game runs silent: clips still load with
//                their true lengths, sources keep time, and nothing is heard.
//   InstallNull  a null output for headless runs and tests: nothing is heard, and every play is recorded.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class Engine;
}

namespace engine::audio {

class AudioBackend;

class AudioDevice {
public:
    static constexpr const char* kSoundsFolder = "Sounds";

    struct PlayRecord {
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
    };

    static AudioDevice& Install(Engine& engine, std::string assetsRoot);
    static AudioDevice& InstallNull(Engine& engine, std::string assetsRoot);
    // The current engine's device, or nullptr when none is installed (sources then stay silent).
    static AudioDevice* Find();

    // `record`: keep a PlayRecord of every play.
    AudioDevice(std::unique_ptr<AudioBackend> backend, bool silent, std::string assetsRoot, bool record);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Nothing reaches a speaker: the null device, or a real one that did not open.
    bool IsSilent() const { return mSilent; }
    const std::string& AssetsRoot() const { return mAssetsRoot; }

    // "<assets root>/Sounds/<name>.wav", loaded once and then shared. nullptr when missing or unreadable,
    // logged once per name.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view name);
    // Every .wav file in the Sounds folder, ordered by name; an absent folder is logged and gives none.
    std::vector<std::shared_ptr<const AudioClip>> LoadAllClips();

    // Voices, for AudioSource. A clip loaded by another device does not play (-1).
    int Play(const AudioClip& clip, float volume, bool loop);
    void SetVolume(int voice, float volume);
    void Pause(int voice);
    void Resume(int voice);
    void Stop(int voice);
    bool IsPlaying(int voice) const;

    const std::vector<PlayRecord>& Played() const { return mPlayed; }
    void ClearPlayed() { mPlayed.clear(); }
    void SetRecording(bool record) { mRecording = record; }

private:
    std::unique_ptr<AudioBackend> mBackend;
    bool mSilent;
    std::string mAssetsRoot;
    bool mRecording;
    int mSerial;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> mClips;
    std::unordered_set<std::string> mMissing;
    std::vector<PlayRecord> mPlayed;
};

}  // namespace engine::audio
