#pragma once
// How the screens answer the game's moments: the HUD's score and booster overlay, the milestone
// pop-ups, the revive offer and the general interstitial timer. The scene builder puts it on the
// screen manager's object and registers it with GameManager. Main thread only.
#include "game/gameplay/IGameListener.h"

namespace game {

class ScreensGameListener : public IGameListener {
public:
    void OnNewGame() override;
    void OnScoreChanged() override;
    // "Rating" when a rating may be asked for today (it leads on to the compliment), else "Compliment".
    void OnMilestone(int index) override;
    void OnGoldArmed() override;
    void OnBlackArmed() override;
    void OnBoosterShot() override;
    // The shield goes up and "Continue" opens.
    void OnContinueOffered() override;
    void OnInterstitialTimersReset() override;
};

}  // namespace game
