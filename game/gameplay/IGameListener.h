#pragma once
// What the game tells the layers above it (the screens, the ads) without knowing them: they implement
// this and the scene builder registers them with GameManager::AddListener. Every call comes from inside
// the frame loop, at the moment the game reaches that step; a listener reads the rest through
// GameManager's own getters (Score(), HighestIndex(), ReviveTime(), ...). Each has a do-nothing default,
// so a listener takes only what it needs.
//
// A component, so GameManager holds its listeners through generation-checked handles and one that is
// destroyed simply stops hearing.
#include "engine/core/Component.h"

namespace game {

class IGameListener : public engine::Component {
public:
    // A new game, or a restored one, is on the lane.
    virtual void OnNewGame() {}
    // Points were scored (a merge, a cube blown up by the boom booster).
    virtual void OnScoreChanged() {}
    // A merge reached a new highest cube far enough above the spawn window to be celebrated; the arena
    // stops taking touches until the milestone pop-up hands them back (SetDisableTouch(false)).
    virtual void OnMilestone(int /*index*/) {}
    // The waiting cube became a rainbow (gold) or boom (black) booster, and one of them was shot.
    virtual void OnGoldArmed() {}
    virtual void OnBlackArmed() {}
    virtual void OnBoosterShot() {}
    // The warning ran out with the danger zone still occupied: the game is over unless the player
    // revives (GameManager::OnContinue).
    virtual void OnContinueOffered() {}
    // The game-play interstitial timer restarted (Play, a new game, a rewarded video); the general one
    // restarts with it.
    virtual void OnInterstitialTimersReset() {}
    // The app went to the background during a game; the game in progress has just been saved.
    virtual void OnLeftMidGame() {}
};

}  // namespace game
