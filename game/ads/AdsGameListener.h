#pragma once
// How the ads answer the game's moments: leaving the app mid-game asks for the "splashAd"
// interstitial (shown on return, when one is ready and the session allows it). The scene builder
// registers it with GameManager. Main thread only.
#include "game/gameplay/IGameListener.h"

namespace game {

class AdsGameListener : public IGameListener {
public:
    void OnLeftMidGame() override;
};

}  // namespace game
