#pragma once
// Sound effects played by name. Each effect is a throw-away object under "sfx" carrying an sfxCtrl, which
// plays the clip through an AudioSource on its first frame and removes itself once the clip has had twice
// its length of game time; a looping effect lives until its caller removes it (RemoveEffect, then destroy).
// Every play is skipped while the sound switch (GameData::GetIsSound) is off: no object is made. The names
// the game plays are listed with their callers in README.md.
//
// Clips come from the engine's AudioDevice, which the app installs before the game scene is built. With no
// device (headless tests, benchmarks) nothing can sound, so a one-shot effect makes no object at all and is
// only recorded; a looping one still gets its object (the caller ends it), which finds no clip and removes
// itself on its first frame.
//
// Every request that passes the sound switch is also recorded, with its volume, in a history of the last
// kHistorySize requests (tests read it). Recording allocates nothing once the history is full of names no
// longer than kNameCapacity characters, and a one-shot effect without a device does nothing else, so a
// frame that plays sounds headless stays allocation-free after warm-up. Main thread only.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::audio {
class AudioClip;
}

namespace game {

class AudioSystem {
public:
    // Clip name to the loaded clip; filled by Init from the device's "Sounds" folder, empty without a device.
    static std::map<std::string, std::shared_ptr<const engine::audio::AudioClip>, std::less<>> allMusic;
    // The parent of every effect object, named "sfx", at the world origin; made by Init.
    static engine::Ref<engine::SceneObject> sfxGo;
    // Live effect objects, oldest first.
    static std::vector<engine::Ref<engine::SceneObject>> sfxs;

    // Once, before any effect plays: reloads allMusic, empties sfxs and makes sfxGo.
    static void Init();
    static void playEffect(std::string_view sound, float volume);
    // The looping effect's object; none while the sound switch is off.
    static engine::SceneObject* playEffectLoop(std::string_view sound, float volume);
    static void PlayOneShotEffect(std::string_view sound);
    // Drops GO (and any effect already gone) from sfxs; it does not destroy it.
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
    static engine::SceneObject* MakeEffect(std::string_view sound, float volume, bool loop);
    static std::shared_ptr<const engine::audio::AudioClip> FindClip(std::string_view sound);
    static void Record(std::string_view sound, float volume, bool loop);

    static std::array<EffectRequest, kHistorySize> sHistory;
    static std::size_t sNext;
    static long long sTotal;
    // Names played while a device was installed that it has no clip for; each is logged once.
    static std::set<std::string, std::less<>> sUnknown;
};

}  // namespace game
