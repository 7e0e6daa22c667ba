/*
 * Each button exits the pause pop-up through StateManager; home and restart add one action of
 * their own.
 */
#include "game/screens/StatePause.h"

#include "game/gameplay/GameManager.h"
#include "game/screens/StateManager.h"

namespace game {

void StatePause::OnCloseClicked() { StateManager::I().ExitPopUp(); }

void StatePause::OnHomeClicked() {
    // The exit comes before the load, so Home is requested after Pause has been told to leave.
    StateManager::I().ExitPopUp();
    StateManager::I().LoadPopup("Home", true);
}

void StatePause::OnRestartClicked() {
    GameManager::I().Restart();
    StateManager::I().ExitPopUp();
}

}  // namespace game
