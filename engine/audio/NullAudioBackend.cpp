/*
 * Keeps time for voices without making sound. Load reads a WAV only to work out its length, Play
 * stamps a voice with the current unscaled time, and Sounding derives from that stamp, on each
 * query, whether the voice is still going. Nothing ticks between calls, so a one-shot ends simply
 * by the clock passing its length.
 */
#include "engine/audio/NullAudioBackend.h"

#include <SDL.h>

#include "engine/core/Time.h"

namespace engine::audio {

namespace {
// Finished voices are forgotten once this many have piled up.
constexpr std::size_t kVoicesBeforeSweep = 64;
}  // namespace

AudioBackend::LoadedClip NullAudioBackend::Load(const std::string& path, std::string& error) {
    // SDL_LoadWAV needs no audio device, only the file.
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &format, &buffer, &bytes) == nullptr) {
        error = SDL_GetError();
        return {};
    }
    SDL_FreeWAV(buffer);
    // Only the byte count matters here: 22050 Hz mono at 16 bits is 44100 bytes per second, so
    // 22050 bytes last 0.5 s.
    const double bytesPerSecond =
        static_cast<double>(format.freq) * format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8.0);
    mClipSeconds.push_back(bytesPerSecond > 0.0 ? bytes / bytesPerSecond : 0.0);
    return {static_cast<int>(mClipSeconds.size()) - 1, mClipSeconds.back()};
}

int NullAudioBackend::Play(int clip, float /*volume*/, bool loop) {
    if (clip < 0 || clip >= static_cast<int>(mClipSeconds.size())) return -1;
    if (mVoices.size() >= kVoicesBeforeSweep) {
        std::erase_if(mVoices, [this](const auto& entry) {
            const Voice& v = entry.second;
            // Paused voices stay, since Resume may still want them; the map can therefore hold
            // more than the threshold.
            return v.stopped || (v.pausedAt < 0.0 && !Sounding(v));
        });
    }
    Voice voice;
    voice.seconds = mClipSeconds[static_cast<std::size_t>(clip)];
    voice.loop = loop;
    voice.startedAt = Time::UnscaledElapsedTime();
    const int id = mNextVoice++;
    mVoices.emplace(id, voice);
    return id;
}

void NullAudioBackend::SetVolume(int /*voice*/, float /*volume*/) {}

void NullAudioBackend::Pause(int voice) {
    auto it = mVoices.find(voice);
    // Sounding is false for a paused voice, so a second Pause keeps the first pause time.
    if (it == mVoices.end() || !Sounding(it->second)) return;
    it->second.pausedAt = Time::UnscaledElapsedTime();
}

void NullAudioBackend::Resume(int voice) {
    auto it = mVoices.find(voice);
    if (it == mVoices.end() || it->second.pausedAt < 0.0 || it->second.stopped) return;
    // Started at 10 s, paused at 11 and resumed at 14, a voice has pausedFor 3; at 15 it has
    // played 15 - 10 - 3 = 2 s.
    it->second.pausedFor += Time::UnscaledElapsedTime() - it->second.pausedAt;
    it->second.pausedAt = -1.0;
}

void NullAudioBackend::Stop(int voice) {
    auto it = mVoices.find(voice);
    if (it != mVoices.end()) it->second.stopped = true;
}

bool NullAudioBackend::IsPlaying(int voice) const {
    auto it = mVoices.find(voice);
    return it != mVoices.end() && Sounding(it->second);
}

bool NullAudioBackend::Sounding(const Voice& voice) const {
    if (voice.stopped || voice.pausedAt >= 0.0) return false;
    if (voice.loop) return true;
    return Time::UnscaledElapsedTime() - voice.startedAt - voice.pausedFor < voice.seconds;
}

}  // namespace engine::audio
