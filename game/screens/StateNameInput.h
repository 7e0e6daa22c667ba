#pragma once
// The pop-up "NameInput": the display-name entry. For now a plain screen with a close button; its own issue fills it.
#include "game/screens/GameState.h"

namespace game {

class StateNameInput : public GameState {
public:
    void OnCloseClicked();
};

}  // namespace game
