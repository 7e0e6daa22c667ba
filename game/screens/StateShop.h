#pragma once
// The pop-up "Shop": the coin shop. For now a plain screen with a close button; its own issue fills it.
#include "game/screens/GameState.h"

namespace game {

class StateShop : public GameState {
public:
    void OnCloseClicked();
};

}  // namespace game
