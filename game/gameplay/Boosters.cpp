/*
 * Arms the waiting cube as a booster, charges for it once it is shot, and clears up after a black
 * cube lands. The cube itself carries the gold or black state, so nothing here remembers what is
 * armed: the arming calls and OnShot ask the cube. Arming leaves the stock alone, so turning the
 * cube back before the shot costs nothing. Black hits work on the shared lane list and the merge
 * score.
 */
#include "game/gameplay/Boosters.h"

#include <string>

#include "engine/store/PreferenceStore.h"
#include "game/analytics/TrackingManager.h"
#include "game/data/GameData.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GameListeners.h"
#include "game/gameplay/LaneCubes.h"
#include "game/gameplay/Launcher.h"
#include "game/gameplay/MergeResolver.h"

namespace game {

namespace {

// Booster use counters send an event at these counts.
constexpr int kBoosterEventEvery = 2;
constexpr int kBoosterEventLast = 12;

}  // namespace

Boosters::Boosters(LaneCubes& lane, const Launcher& launcher, MergeResolver& merge, const GameListeners& listeners)
    : mLane(lane), mLauncher(launcher), mMerge(merge), mListeners(listeners) {}

void Boosters::UseGoldHint() {
    Block* block = mLauncher.CurrentInitBlock();
    // A gold cube cannot be changed straight to black or the reverse; CancelUseBooster has to turn
    // it back first. An early return here sends no armed event.
    if (block == nullptr || block->IsGold() || block->IsBlack()) return;
    block->TranformToGold();
    mListeners.Notify(&IGameListener::OnGoldArmed);
}

void Boosters::UseBlackHint() {
    Block* block = mLauncher.CurrentInitBlock();
    if (block == nullptr || block->IsGold() || block->IsBlack()) return;
    block->TranformToBlack();
    mListeners.Notify(&IGameListener::OnBlackArmed);
}

void Boosters::CancelUseBooster() {
    if (Block* block = mLauncher.CurrentInitBlock()) block->TranformBack();
}

void Boosters::OnShot(const Block& block) {
    if (block.IsGold()) {
        GameData::IncreaseBoosterRainbow(-1);
        mListeners.Notify(&IGameListener::OnBoosterShot);
        TrackingManager::I().TrackEvent("UseGoldBooster");
        CountBoosterUse("useGoldHint");
    }
    if (block.IsBlack()) {
        GameData::IncreaseBoosterBoom(-1);
        mListeners.Notify(&IGameListener::OnBoosterShot);
        TrackingManager::I().TrackEvent("UseBlackBooster");
        CountBoosterUse("useBlackHint");
    }
}

void Boosters::BlackHitWall(Block* black) {
    if (black == nullptr) return;
    mLane.Remove(black);
    black->PrepairToBeDespawn();
    black->Terminate(0.0f, true);
}

void Boosters::BlackHitBlock(Block* black, Block* otherBlock) {
    if (black == nullptr || otherBlock == nullptr) return;
    // The score is taken from the struck cube's index while the cube is still in play, before both
    // cubes leave the lane.
    mMerge.AddScore(MergeResolver::ValueOf(otherBlock->Index()));
    mLane.Remove(otherBlock);
    mLane.Remove(black);
    otherBlock->PrepairToBeDespawn();
    black->PrepairToBeDespawn();
    black->Terminate(0.0f, true);
    otherBlock->Terminate(0.0f, false);
}

// The counter and its milestone events: useGoldHint2, useGoldHint4, ... useGoldHint12.
void Boosters::CountBoosterUse(const char* counterKey) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    int count = store.GetInt(counterKey, 0) + 1;
    store.SetInt(counterKey, count);
    // Count 4 sends useGoldHint4, 5 is odd and sends nothing, and 14 is even but past the last
    // milestone; the count is stored in each case.
    if (count % kBoosterEventEvery == 0 && count >= kBoosterEventEvery && count <= kBoosterEventLast) {
        TrackingManager::I().TrackEvent(std::string(counterKey) + std::to_string(count));
    }
}

}  // namespace game
