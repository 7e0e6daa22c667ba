#pragma once
// Session milestones, and the flag that tells the ads code whether an ad is in progress.
#include <array>

namespace game {

class GameEventLog {
public:
    // True while no ad is in progress (so a trip to the background may bring an interstitial).
    inline static bool sessionFlag = true;
    static constexpr std::array<int, 15> sessions{5, 10, 20, 25, 30, 35, 40, 50, 60, 70, 80, 90, 100, 200, 500};

    // "user_play_SS" + value when the session count is a milestone.
    static void LogSession(int value);
};

}  // namespace game
