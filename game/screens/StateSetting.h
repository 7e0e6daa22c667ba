#pragma once
// The pop-up "StateSetting": the settings. For now a plain screen with a close button; its own issue fills it.
#include "game/screens/GameState.h"

namespace game {

class StateSetting : public GameState {
public:
    void OnCloseClicked();
};

}  // namespace game
