#pragma once
// The pop-up "Pause", opened from the in-game pause button. For now resume, restart and home; its own
// issue adds the sound and haptics toggles and the interstitials.
#include "game/screens/GameState.h"

namespace game {

class StatePause : public GameState {
public:
    // Resume: closing the last pop-up sets the time scale back to 1.
    void OnCloseClicked();
    // The game in progress stays in place under the home screen.
    void OnHomeClicked();
    void OnRestartClicked();
};

}  // namespace game
