#pragma once
// The pop-up "Home", open over the game at start-up. For now a plain screen whose Play button closes it
// and starts or resumes play; its own issue adds the rest.
#include "game/screens/GameState.h"

namespace game {

class StateHome : public GameState {
public:
    void OnPlayClick();
};

}  // namespace game
