/*
 * Plays clips on a fixed set of SDL2_mixer channels. Open brings up SDL audio and the mixer and
 * hands a State to the object; Load adds a chunk to it and returns the chunk's index, which Play
 * starts on a free channel. Play returns a voice handle, and later calls turn it back into a
 * channel through ChannelOf, so a handle whose channel has gone to a newer voice does nothing.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {
constexpr int kChunkFrames = 1024;
bool sOpen = false;

// MIX_MAX_VOLUME is 128, and the added 0.5 rounds to the nearest step: 0.7 gives 89.6 + 0.5, cut
// to 90, where truncation alone would give 89.
int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

struct MixerAudioBackend::State {
    std::vector<Mix_Chunk*> chunks;
    // A voice handle is serial × kVoices + channel; the channel holds the voice whose handle it records.
    std::array<int, kVoices> channelVoice{};
    int nextSerial = 1;
    double bytesPerSecond = 0.0;
    bool warnedFull = false;

    // The channel of a voice still on it, or -1.
    int ChannelOf(int voice) const {
        // A negative handle would give a negative index, hence the early exit. Serial 1 on channel
        // 5 makes handle 37, and 37 % 32 is 5; once serial 2 takes that channel it records 69, so
        // 37 yields -1.
        if (voice < 0) return -1;
        const int channel = voice % kVoices;
        return channelVoice[static_cast<std::size_t>(channel)] == voice ? channel : -1;
    }
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    TV_ASSERT(!sOpen, "only one MixerAudioBackend may be open at a time: destroy the previous one first");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts to the device, and the disk driver's file has a known layout.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kVoices);
    auto state = std::make_unique<State>();
    state->channelVoice.fill(-1);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Mix_LoadWAV converts clips to the output format, so Load can divide any chunk's length by
    // this one rate. At 44100 Hz, stereo, 16-bit it is 176400, and a chunk of 88200 bytes lasts
    // 0.5 s.
    state->bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    Log::Info(std::string("[Audio] opened ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(frequency) +
              " Hz, " + std::to_string(channels) + " channels");
    sOpen = true;
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(state)));
}

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<State> state) : mState(std::move(state)) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Teardown undoes Open in reverse, with playback halted before the chunks it reads are freed.
    // sOpen falls last, letting the next Open pass its assert.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : mState->chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sOpen = false;
}

AudioBackend::LoadedClip MixerAudioBackend::Load(const std::string& path, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        error = Mix_GetError();
        return {};
    }
    mState->chunks.push_back(chunk);
    const double seconds = mState->bytesPerSecond > 0.0 ? chunk->alen / mState->bytesPerSecond : 0.0;
    return {static_cast<int>(mState->chunks.size()) - 1, seconds};
}

int MixerAudioBackend::Play(int clip, float volume, bool loop) {
    if (clip < 0 || clip >= static_cast<int>(mState->chunks.size())) return -1;
    // The volume is set on a free channel before it starts, so not even the first buffer is mixed louder.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kVoices) {
        if (!mState->warnedFull) {
            mState->warnedFull = true;
            Log::Warning("[Audio] all " + std::to_string(kVoices) + " voices busy: a sound was dropped");
        }
        return -1;
    }
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, mState->chunks[static_cast<std::size_t>(clip)], loop ? -1 : 0) < 0) {
        Log::Warning(std::string("[Audio] could not play a clip: ") + Mix_GetError());
        return -1;
    }
    const int voice = mState->nextSerial++ * kVoices + channel;
    mState->channelVoice[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    const int channel = mState->ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void MixerAudioBackend::Pause(int voice) {
    const int channel = mState->ChannelOf(voice);
    // A voice that ran to its end keeps its channel record until Stop or a new Play, so ChannelOf
    // alone does not show that it is still going.
    if (channel >= 0 && Mix_Playing(channel)) Mix_Pause(channel);
}

void MixerAudioBackend::Resume(int voice) {
    const int channel = mState->ChannelOf(voice);
    if (channel >= 0 && Mix_Playing(channel)) Mix_Resume(channel);
}

void MixerAudioBackend::Stop(int voice) {
    const int channel = mState->ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    mState->channelVoice[static_cast<std::size_t>(channel)] = -1;
}

bool MixerAudioBackend::IsPlaying(int voice) const {
    const int channel = mState->ChannelOf(voice);
    // Mix_Playing stays nonzero for a paused channel, so the pause needs its own test.
    return channel >= 0 && Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

}  // namespace engine::audio
