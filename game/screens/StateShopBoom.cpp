/*
 * Supplies the purchase step of the shared booster shop: the pack goes to the boom count in
 * GameData.
 */
#include "game/screens/StateShopBoom.h"

#include "game/data/GameData.h"

namespace game {

void StateShopBoom::AddBoosters(int amount) const { GameData::IncreaseBoosterBoom(amount); }

}  // namespace game
