#pragma once
// The pop-up "Leaderboard": the weekly, monthly and global boards. For now a plain screen with a close button; its own issue fills it.
#include "game/screens/GameState.h"

namespace game {

class StateLeaderboard : public GameState {
public:
    void OnCloseClicked();
};

}  // namespace game
