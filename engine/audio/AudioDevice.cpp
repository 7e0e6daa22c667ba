#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {
// Each device takes the next number, so a clip can be matched to its loader even after that device
// is gone.
int sNextSerial = 1;
constexpr const char* kExtension = ".wav";
}  // namespace

AudioDevice& AudioDevice::Install(Engine& engine, std::string assetsRoot) {
    std::string error;
    std::unique_ptr<AudioBackend> backend = MixerAudioBackend::Open(error);
    // Worked out before the null backend fills the pointer, as afterwards backend is never null.
    const bool silent = backend == nullptr;
    if (silent) {
        Log::Warning("[Audio] no audio device (" + error + "): the game runs without sound");
        backend = std::make_unique<NullAudioBackend>();
    }
    return engine.InstallService(std::make_unique<AudioDevice>(std::move(backend), silent, std::move(assetsRoot), false));
}

// Never tries real audio, and turns on recording so that plays can be inspected afterwards.
AudioDevice& AudioDevice::InstallNull(Engine& engine, std::string assetsRoot) {
    return engine.InstallService(
        std::make_unique<AudioDevice>(std::make_unique<NullAudioBackend>(), true, std::move(assetsRoot), true));
}

// Null when there is no current engine; the check comes first because Current is only asked for
// when one exists.
AudioDevice* AudioDevice::Find() { return Engine::HasCurrent() ? Engine::Current().GetService<AudioDevice>() : nullptr; }

AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend, bool silent, std::string assetsRoot, bool record)
    : mBackend(std::move(backend)),
      mSilent(silent),
      mAssetsRoot(std::move(assetsRoot)),
      mRecording(record),
      mSerial(sNextSerial++) {}

AudioDevice::~AudioDevice() = default;

std::shared_ptr<const AudioClip> AudioDevice::LoadClip(std::string_view name) {
    const std::string key(name);
    if (auto it = mClips.find(key); it != mClips.end()) return it->second;
    // A name that failed once stays failed for the life of this device, which also keeps its error
    // from being logged on each request.
    if (mMissing.count(key) != 0) return nullptr;

    const std::filesystem::path path = std::filesystem::path(mAssetsRoot) / kSoundsFolder / (key + kExtension);
    std::string error;
    const AudioBackend::LoadedClip loaded = mBackend->Load(path.string(), error);
    if (loaded.handle < 0) {
        Log::Error("[Audio] could not load clip \"" + key + "\" from " + path.string() + ": " + error);
        mMissing.insert(key);
        return nullptr;
    }
    // The constructor is private and open to this class as a friend, so make_shared could not call
    // it.
    std::shared_ptr<const AudioClip> clip(new AudioClip(key, loaded.seconds, loaded.handle, mSerial));
    mClips.emplace(key, clip);
    return clip;
}

std::vector<std::shared_ptr<const AudioClip>> AudioDevice::LoadAllClips() {
    const std::filesystem::path folder = std::filesystem::path(mAssetsRoot) / kSoundsFolder;
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads report failure through error instead of throwing, and a failure
    // ends the loop.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == kExtension) names.push_back(it->path().stem().string());
    }
    if (error) {
        Log::Error("[Audio] could not read the sound folder " + folder.string() + ": " + error.message());
        return {};
    }
    // Directory order is unspecified; sorting makes the result the same on each run.
    std::sort(names.begin(), names.end());
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const std::string& name : names) {
        // Clips that fail to load are left out, so the result can be shorter than the list of
        // files.
        if (auto clip = LoadClip(name)) clips.push_back(std::move(clip));
    }
    return clips;
}

int AudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    // Handles mean something only to the backend that issued them, so a clip from another device
    // gets -1 instead of playing a wrong sound.
    if (clip.mDevice != mSerial) return -1;
    // Noted before the backend is asked, so a play that finds no free voice is recorded too.
    if (mRecording) mPlayed.push_back({clip.Name(), volume, loop});
    return mBackend->Play(clip.mHandle, volume, loop);
}

void AudioDevice::SetVolume(int voice, float volume) { mBackend->SetVolume(voice, volume); }
void AudioDevice::Pause(int voice) { mBackend->Pause(voice); }
void AudioDevice::Resume(int voice) { mBackend->Resume(voice); }
void AudioDevice::Stop(int voice) { mBackend->Stop(voice); }
bool AudioDevice::IsPlaying(int voice) const { return mBackend->IsPlaying(voice); }

}  // namespace engine::audio
