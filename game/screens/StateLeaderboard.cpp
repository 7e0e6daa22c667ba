/*
 * Asks StateManager to close the top pop-up when close is pressed.
 */
#include "game/screens/StateLeaderboard.h"

#include "game/screens/StateManager.h"

namespace game {

void StateLeaderboard::OnCloseClicked() { StateManager::I().ExitPopUp(); }

}  // namespace game
