/*
 * Both routines work in two passes: they collect the doomed cubes in the scratch list, then take
 * each out of the lane and terminate it, because erasing from the lane while walking it would
 * invalidate the loop. The waiting cube is not in the lane, so the second routine handles it
 * separately through the launcher.
 */
#include "game/gameplay/LaneClearing.h"

#include "engine/core/Transform.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/LaneCubes.h"
#include "game/gameplay/Launcher.h"

namespace game {

using engine::Ref;

namespace {

// Revive clearing: cubes nearer than this z explode, one every 0.1 s of real time.
constexpr float kReviveClearZ = -1.0f;
constexpr float kReviveClearStep = 0.1f;

}  // namespace

LaneClearing::LaneClearing(LaneCubes& lane, const Launcher& launcher) : mLane(lane), mLauncher(launcher) {}

void LaneClearing::TerminateBlockOnContinue() {
    _removeBuffer.clear();
    for (const Ref<Block>& block : mLane.All()) {
        if (block && block->GetTransform().Position().z < kReviveClearZ) _removeBuffer.push_back(block);
    }
    int k = 0;
    for (const Ref<Block>& block : _removeBuffer) {
        if (!block) continue;
        mLane.Remove(block.Get());
        // The delay counts cubes removed, not list positions, so a skipped entry leaves no gap:
        // the first goes at 0 s, the fourth at 0.3 s.
        block->Terminate(kReviveClearStep * static_cast<float>(k), true);
        ++k;
    }
    _removeBuffer.clear();
}

void LaneClearing::Terminate() {
    int botLimit = BlockIndexController::I().BotLimit();
    _removeBuffer.clear();
    for (const Ref<Block>& block : mLane.All()) {
        if (block && block->Index() < botLimit) _removeBuffer.push_back(block);
    }
    for (const Ref<Block>& block : _removeBuffer) {
        if (!block) continue;
        mLane.Remove(block.Get());
        block->Terminate(0.0f, true);
    }
    _removeBuffer.clear();
    if (Block* waiting = mLauncher.CurrentInitBlock(); waiting && waiting->Index() < botLimit) {
        waiting->SetIndex(botLimit);
        waiting->UpdateBlockBaseOnIndex();
    }
}

}  // namespace game
