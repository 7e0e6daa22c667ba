#include "game/gameplay/BlockIndexController.h"

#include "engine/core/Random.h"
#include "game/foundation/Constant.h"
#include "game/gameplay/GameManager.h"

namespace game {

namespace {
// 1 minus the running sums of the shares 0.22, 0.19, 0.17, 0.15 and 0.14, as single-precision values:
// a draw above the k-th threshold gives botLimit + k.
constexpr float kThresholds[] = {0.78f, 0.59f, 0.41999996f, 0.26999995f, 0.12999995f};
// The window spans seven indices and ends seven below the highest once it moves.
constexpr int kBotBelowHighest = 13;
constexpr int kTopBelowHighest = 7;
}  // namespace

int BlockIndexController::ValidIndex() {
    float r = mValueSource ? mValueSource() : engine::Random::Value();
    for (int k = 0; k < 5; ++k) {
        if (r > kThresholds[k]) return botLimit + k;
    }
    return botLimit + 5;
}

bool BlockIndexController::OnHighestIndexChange() {
    int h = GameManager::I().HighestIndex();
    if (h < indexToRemoveSmallBlock) return false;
    botLimit = h - kBotBelowHighest;
    topLimit = h - kTopBelowHighest;
    indexToRemoveSmallBlock = h + 1;
    return true;
}

void BlockIndexController::ResetToDefaults() {
    indexToRemoveSmallBlock = Constant::INDEX_TO_REMOVE_SMALLEST_NUM;
    topLimit = Constant::DEFAULT_TOP_LIMIT;
    botLimit = Constant::DEFAULT_BOT_LIMIT;
}

}  // namespace game
