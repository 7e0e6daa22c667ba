#include "game/gameplay/MergeResolver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/store/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/TrackingManager.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/VibrateManager.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/GameListeners.h"
#include "game/gameplay/LaneCubes.h"
#include "game/gameplay/Launcher.h"

namespace game {

using engine::Ref;
using engine::SceneObject;
using engine::Tweens;
using engine::Vector3;

namespace {

constexpr float kMatchEffectLife = 0.5f;  // s, real time
constexpr float kComboEffectLife = 1.0f;  // s, game time
// A merge places the new cube this much above the pair's centre.
constexpr float kMergeRise = 0.5f;
// Passes of pairing per report.
constexpr int kMaxPairingPasses = 11;
// A milestone pop-up opens for a new highest more than this many indices above the window's bottom.
constexpr int kMilestoneAboveBot = 6;
// "createBlock" events are sent for new cubes of these indices, once per install each.
constexpr int kCreateBlockFirst = 8;
constexpr int kCreateBlockLast = 14;

}  // namespace

MergeResolver::MergeResolver(LaneCubes& lane, Launcher& launcher, const GameListeners& listeners,
                             const engine::Prefab* const& blockPrefab, const engine::Prefab* const& matchEffect,
                             const engine::Prefab* const& comboEffect, std::function<void(int)> postHighest)
    : mLane(lane),
      mLauncher(launcher),
      mListeners(listeners),
      mBlockPrefab(blockPrefab),
      mMatchEffect(matchEffect),
      mComboEffect(comboEffect),
      mPostHighest(std::move(postHighest)),
      soundCombo{"combo00", "combo01", "combo02", "combo03", "combo04"} {}

double MergeResolver::ValueOf(int index) { return std::pow(2.0, index + 1); }

void MergeResolver::AddScore(double points) {
    score += points;
    mListeners.Notify(&IGameListener::OnScoreChanged);
}

void MergeResolver::AddMatchBlock(Block* b) {
    if (b == nullptr) return;
    if (std::find(_matchingBlock.begin(), _matchingBlock.end(), Ref<Block>(b)) != _matchingBlock.end()) return;
    _matchingBlock.emplace_back(b);
    for (int pass = 0; pass < kMaxPairingPasses; ++pass) {
        if (_matchingBlock.size() < 2) return;
        // A pass that finds no pair changes nothing, so the passes left would find none either.
        if (!CheckMatchingBlockAndMatchThem().first) return;
    }
}

std::pair<Ref<Block>, Ref<Block>> MergeResolver::CheckMatchingBlockAndMatchThem() {
    // Entries whose object is gone (a scene load) can never pair.
    std::erase_if(_matchingBlock, [](const Ref<Block>& entry) { return !entry; });
    for (std::size_t i = 0; i + 1 < _matchingBlock.size(); ++i) {
        Block* a = _matchingBlock[i].Get();
        for (std::size_t j = i + 1; j < _matchingBlock.size(); ++j) {
            Block* b = _matchingBlock[j].Get();
            if (b->MatchBlock() != a) continue;
            std::pair<Ref<Block>, Ref<Block>> pair{Ref<Block>(b), Ref<Block>(a)};
            MergePair(b, a);
            return pair;
        }
    }
    return {};
}

void MergeResolver::MergePair(Block* b, Block* a) {
    Vector3 p = (a->GetTransform().Position() + b->GetTransform().Position()) * 0.5f;
    b->OnMatch();
    a->OnMatch();
    RemoveFromMatching(b);
    RemoveFromMatching(a);
    mLane.Remove(b);
    mLane.Remove(a);
    int k = b->Index();
    AddScore(ValueOf(k + 1));
    GPoolManager& pool = GPoolManager::I();
    pool.Despawn(&b->GetSceneObject());
    pool.Despawn(&a->GetSceneObject());

    Vector3 at = p + Vector3{0.0f, kMergeRise, 0.0f};
    if (Block* merged = pool.SpawnWith<Block>(mBlockPrefab)) {
        merged->OnInit(k + 1);
        merged->GetTransform().SetPosition(at);
        merged->OnInitAfterMatch();
        mLane.Add(merged);
    }
    VibrateManager::I().Haptic(HapticTypes::MediumImpact);
    if (SceneObject* effect = pool.Spawn(mMatchEffect)) {
        effect->GetTransform().SetPosition(p);
        Ref<SceneObject> handle = effect;
        Tweens::DelayedCall(
            kMatchEffectLife,
            [handle] {
                if (handle) GPoolManager::I().Despawn(handle.Get());
            },
            true);
    }
    if (k + 1 > highestIndex) OnNewHighest(k + 1, at);
    AudioSystem::playEffect(soundCombo[static_cast<std::size_t>(std::min(comboCount, 4))], 1.0f);
    ++comboCount;
}

void MergeResolver::OnNewHighest(int newIndex, Vector3 at) {
    highestIndex = newIndex;
    // The boards rank the highest index, not the points.
    mPostHighest(newIndex);
    if (newIndex <= BlockIndexController::I().BotLimit() + kMilestoneAboveBot) return;
    mListeners.Notify(&IGameListener::OnMilestone, newIndex);
    mLauncher.SetDisableTouch(true);
    if (SceneObject* effect = GPoolManager::I().Spawn(mComboEffect)) {
        effect->GetTransform().SetPosition(at);
        Ref<SceneObject> handle = effect;
        // Game time: the burst waits while the pop-up holds the game.
        Tweens::DelayedCall(kComboEffectLife, [handle] {
            if (handle) GPoolManager::I().Despawn(handle.Get());
        });
    }
    std::string key = "match" + std::to_string(newIndex);
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(key) && newIndex >= kCreateBlockFirst && newIndex <= kCreateBlockLast) {
        store.SetInt(key, 1);
        TrackingManager::I().TrackEvent("createBlock" + std::to_string(newIndex));
    }
}

void MergeResolver::RemoveFromMatching(const Block* block) {
    std::erase_if(_matchingBlock, [block](const Ref<Block>& b) { return b.Get() == block; });
}

}  // namespace game
