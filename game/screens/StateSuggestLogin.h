#pragma once
// The pop-up "SuggestLogin": the sign-in suggestion. For now a plain screen with a close button; its own issue fills it.
#include "game/screens/GameState.h"

namespace game {

class StateSuggestLogin : public GameState {
public:
    void OnCloseClicked();
};

}  // namespace game
