/*
 * Supplies the purchase step of the shared booster shop: the pack goes to the rainbow count in
 * GameData.
 */
#include "game/screens/StateShopRainbow.h"

#include "game/data/GameData.h"

namespace game {

void StateShopRainbow::AddBoosters(int amount) const { GameData::IncreaseBoosterRainbow(amount); }

}  // namespace game
