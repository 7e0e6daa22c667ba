#pragma once
// Sound effects played by name. Until the engine plays clips, this is the recording version: every
// request that passes the sound switch (GameData::GetIsSound) is recorded, with its volume, in a
// history of the last kHistorySize requests, and nothing is heard. A one-shot effect leaves no object
// behind; a looping effect is an object under "sfx" carrying an sfxCtrl, ended by the caller
// (RemoveEffect, then destroy). The names the game plays are listed with their callers in README.md.
//
// Recording allocates nothing once the history is full of names no longer than kNameCapacity
// characters, so a frame that plays sounds stays allocation-free after warm-up. Main thread only.
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class AudioSystem {
public:
    // Clip name to clip length in seconds; empty until the engine loads clips from "Sounds/".
    static std::map<std::string, float> allMusic;
    // The parent of every effect object, named "sfx", at the world origin; made by Init.
    static engine::Ref<engine::SceneObject> sfxGo;
    // Live effect objects, oldest first.
    static std::vector<engine::Ref<engine::SceneObject>> sfxs;

    // Once, before any effect plays: clears allMusic and sfxs and makes sfxGo.
    static void Init();
    static void playEffect(std::string_view sound, float volume);
    // The looping effect's object; none while the sound switch is off.
    static engine::SceneObject* playEffectLoop(const std::string& sound, float volume);
    static void PlayOneShotEffect(const std::string& sound);
    // Drops GO from sfxs; it does not destroy it.
    static void RemoveEffect(engine::SceneObject* GO);
    // With the sound switch on: every live effect pauses / resumes.
    static void PauseSound();
    static void ResumeSound();

    // The recording.
    struct EffectRequest {
        std::string sound;
        float volume = 1.0f;
        bool loop = false;
    };
    static constexpr std::size_t kHistorySize = 256;
    static constexpr std::size_t kNameCapacity = 32;
    // The recorded requests, oldest first (at most kHistorySize).
    static std::vector<EffectRequest> Requests();
    // The names of Requests(), oldest first.
    static std::vector<std::string> PlayedEffects();
    // How many of the recorded requests played `sound`.
    static int RequestCount(std::string_view sound);
    // Requests recorded since start-up or the last ClearRequests, history limit aside.
    static long long TotalRequests();
    static void ClearRequests();

private:
    static void Record(std::string_view sound, float volume, bool loop);

    static std::array<EffectRequest, kHistorySize> sHistory;
    static std::size_t sNext;
    static long long sTotal;
};

}  // namespace game
