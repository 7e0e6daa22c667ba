/*
 * Drops a haptics request while the switch is off, else counts it and plays it.
 */
#include "game/audio/VibrateManager.h"

#include "game/data/GameData.h"
#include "services/haptics/Haptics.h"

namespace game {

void VibrateManager::Haptic(HapticTypes types) {
    if (!GameData::GetIsVibrate()) return;
    // The enum value is the index, so mCounts needs a slot per type.
    ++mCounts[static_cast<int>(types)];
    services::Haptics::Play(types == HapticTypes::LightImpact ? services::HapticType::ImpactLight
                                                              : services::HapticType::ImpactMedium);
}

}  // namespace game
