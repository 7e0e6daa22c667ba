/*
 * Drops requests while vibration is off and counts the rest by type.
 */
#include "game/screens/VibrateManager.h"

#include "game/data/GameData.h"

namespace game {

void VibrateManager::Haptic(HapticTypes types) {
    if (!GameData::GetIsVibrate()) return;
    ++mCounts[static_cast<int>(types)];
}

}  // namespace game
