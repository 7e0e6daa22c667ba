#pragma once
// The one gate for haptics: silent while the haptics switch (GameData::GetIsVibrate) is off, with no
// fallback to a plain vibration. Until the haptics plug-in is wired in, this is the recording version:
// it counts the requests that pass the switch, by type, and feels nothing. Counting allocates nothing.
#include <array>

#include "game/foundation/SingletonMono.h"

namespace game {

// The two impacts the game asks for; they must feel different on a device.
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
