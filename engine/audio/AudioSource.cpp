/*
 * Plays a component's clip on one voice of the current AudioDevice. The voice handle mVoice ties
 * the calls together: Play fills it, Stop returns it to -1, and the rest act on it while it
 * stands. The device is looked up at each use and never stored.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine::audio {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    mClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioDevice* device = AudioDevice::Find(); device && mVoice >= 0) device->SetVolume(mVoice, mVolume);
}

void AudioSource::Play() {
    Stop();
    AudioDevice* device = AudioDevice::Find();
    if (device == nullptr || mClip == nullptr) return;
    mVoice = device->Play(*mClip, mVolume, mLoop);
}

void AudioSource::Pause() {
    AudioDevice* device = AudioDevice::Find();
    // A one-shot that has ended is not playing either, so mPaused is set only for a sound UnPause
    // can resume.
    if (device == nullptr || mPaused || !device->IsPlaying(mVoice)) return;
    device->Pause(mVoice);
    mPaused = true;
}

void AudioSource::UnPause() {
    if (!mPaused) return;
    mPaused = false;
    if (AudioDevice* device = AudioDevice::Find()) device->Resume(mVoice);
}

void AudioSource::Stop() {
    mPaused = false;
    if (mVoice < 0) return;
    if (AudioDevice* device = AudioDevice::Find()) device->Stop(mVoice);
    mVoice = -1;
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* device = AudioDevice::Find();
    return device != nullptr && mVoice >= 0 && device->IsPlaying(mVoice);
}

}  // namespace engine::audio
