/*
 * Turns a sound name into a scene object that plays it, and keeps a ring of recent requests beside
 * it. A request passes the sound switch, goes into the ring through Record, and then MakeEffect
 * builds an object whose sfxCtrl does the playing from its first frame. The state is static and
 * shared by all callers, so Init has to fill the clip table and make the parent before effects can
 * find either. An expiring sfxCtrl calls back into RemoveEffect, which keeps sfxs down to live
 * effects.
 */
#include "game/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/sfxCtrl.h"
#include "game/data/GameData.h"

namespace game {

std::map<std::string, std::shared_ptr<const engine::audio::AudioClip>, std::less<>> AudioSystem::allMusic;
engine::Ref<engine::SceneObject> AudioSystem::sfxGo;
std::vector<engine::Ref<engine::SceneObject>> AudioSystem::sfxs;
std::array<AudioSystem::EffectRequest, AudioSystem::kHistorySize> AudioSystem::sHistory;
std::size_t AudioSystem::sNext = 0;
long long AudioSystem::sTotal = 0;
std::set<std::string, std::less<>> AudioSystem::sUnknown;

void AudioSystem::Init() {
    allMusic.clear();
    if (engine::audio::AudioDevice* device = engine::audio::AudioDevice::Find()) {
        for (std::shared_ptr<const engine::audio::AudioClip>& clip : device->LoadAllClips()) {
            // The name is copied out before the clip is moved into the map. When two clips share a
            // name, emplace keeps the first one.
            const std::string name = clip->Name();
            allMusic.emplace(name, std::move(clip));
        }
    }
    sfxs.clear();
    engine::SceneObject* parent = engine::CreateObject("sfx");
    parent->GetTransform().SetPosition(engine::Vector3());
    sfxGo = parent;
    // Gives the slots their buffers up front, so that Record can copy an ordinary name during play
    // without allocating.
    for (EffectRequest& slot : sHistory) slot.sound.reserve(kNameCapacity);
}

void AudioSystem::playEffect(std::string_view sound, float volume) {
    if (!GameData::GetIsSound()) return;
    Record(sound, volume, false);
    if (engine::audio::AudioDevice::Find() == nullptr) return;
    MakeEffect(sound, volume, false);
}

engine::SceneObject* AudioSystem::playEffectLoop(std::string_view sound, float volume) {
    if (!GameData::GetIsSound()) return nullptr;
    Record(sound, volume, true);
    return MakeEffect(sound, volume, true);
}

void AudioSystem::PlayOneShotEffect(std::string_view sound) {
    if (GameData::GetIsSound()) playEffect(sound, 1.0f);
}

void AudioSystem::RemoveEffect(engine::SceneObject* GO) {
    // remove_if keeps the order of the survivors, so sfxs stays oldest first.
    sfxs.erase(std::remove_if(sfxs.begin(), sfxs.end(),
                              [GO](const engine::Ref<engine::SceneObject>& o) { return o.Get() == GO || !o; }),
               sfxs.end());
}

void AudioSystem::PauseSound() {
    if (!GameData::GetIsSound()) return;
    for (const engine::Ref<engine::SceneObject>& effect : sfxs) {
        if (sfxCtrl* ctrl = effect ? effect->GetComponent<sfxCtrl>() : nullptr) ctrl->PauseSfx();
    }
}

void AudioSystem::ResumeSound() {
    if (!GameData::GetIsSound()) return;
    for (const engine::Ref<engine::SceneObject>& effect : sfxs) {
        if (sfxCtrl* ctrl = effect ? effect->GetComponent<sfxCtrl>() : nullptr) ctrl->ResumeSfx();
    }
}

engine::SceneObject* AudioSystem::MakeEffect(std::string_view sound, float volume, bool loop) {
    // Under sfxGo at the origin; should sfxGo be gone (a scene switch before the next Init), the effect
    // stands alone at the origin rather than being lost.
    engine::SceneObject* effect = engine::CreateObject(std::string(sound), sfxGo.Get());
    sfxCtrl* ctrl = effect->AddComponent<sfxCtrl>();
    // Start reads these three fields on the effect's first frame, so they are set here, right
    // after the component is added.
    ctrl->sfx = FindClip(sound);
    ctrl->volume = volume;
    ctrl->loop = loop;
    sfxs.emplace_back(effect);
    return effect;
}

std::shared_ptr<const engine::audio::AudioClip> AudioSystem::FindClip(std::string_view sound) {
    if (const auto found = allMusic.find(sound); found != allMusic.end()) return found->second;
    // A name with no clip plays nothing (its object removes itself); said once per name, and only when a
    // device could have had it.
    if (engine::audio::AudioDevice::Find() != nullptr && sUnknown.find(sound) == sUnknown.end()) {
        sUnknown.emplace(sound);
        engine::Log::Warning("[AudioSystem] no sound named \"" + std::string(sound) + "\": it plays nothing");
    }
    return nullptr;
}

std::vector<AudioSystem::EffectRequest> AudioSystem::Requests() {
    const std::size_t count = static_cast<std::size_t>(std::min<long long>(sTotal, kHistorySize));
    std::vector<EffectRequest> out;
    out.reserve(count);
    // The oldest entry lies count slots behind sNext; adding kHistorySize first keeps the unsigned
    // subtraction from wrapping. After 10 requests, (10 + 256 - 10) % 256 gives slot 0; after 300,
    // sNext is 44 and so is the oldest slot.
    const std::size_t first = (sNext + kHistorySize - count) % kHistorySize;
    for (std::size_t i = 0; i < count; ++i) out.push_back(sHistory[(first + i) % kHistorySize]);
    return out;
}

std::vector<std::string> AudioSystem::PlayedEffects() {
    std::vector<std::string> names;
    // Requests() hands back copies, so moving the names out leaves the history intact.
    for (EffectRequest& request : Requests()) names.push_back(std::move(request.sound));
    return names;
}

int AudioSystem::RequestCount(std::string_view sound) {
    int count = 0;
    for (const EffectRequest& request : Requests()) count += request.sound == sound ? 1 : 0;
    return count;
}

long long AudioSystem::TotalRequests() { return sTotal; }

void AudioSystem::ClearRequests() {
    // The slots keep their old strings and buffers; a total of 0 is enough to hide them from
    // Requests().
    sNext = 0;
    sTotal = 0;
}

void AudioSystem::Record(std::string_view sound, float volume, bool loop) {
    EffectRequest& slot = sHistory[sNext];
    // assign reuses the slot's buffer, where building a new string could allocate.
    slot.sound.assign(sound);
    slot.volume = volume;
    slot.loop = loop;
    sNext = (sNext + 1) % kHistorySize;
    ++sTotal;
}

}  // namespace game
