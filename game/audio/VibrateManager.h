#pragma once
// The one gate for haptics: silent while the haptics switch (GameData::GetIsVibrate) is off; otherwise the
// request goes to the haptics plug-in (services::Haptics), with no fallback to a plain vibration on a device
// without haptics. It also counts, by type, the requests that passed the switch (tests read them). Counting
// allocates nothing. Main thread only.
#include <array>

#include "game/foundation/SingletonMono.h"

namespace game {

// The two impacts the game asks for; they feel different on a device.
enum class HapticTypes { LightImpact, MediumImpact };

class VibrateManager : public SingletonMono<VibrateManager> {
public:
    void Haptic(HapticTypes types);

    // Requests that passed the switch since this instance was made.
    int Count(HapticTypes types) const { return mCounts[static_cast<int>(types)]; }

private:
    std::array<int, 2> mCounts{};
};

}  // namespace game
