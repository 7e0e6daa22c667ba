/*
 * Closes the top pop-up, then passes the Play press to GameManager.
 */
#include "game/screens/StateHome.h"

#include "game/gameplay/GameManager.h"
#include "game/screens/StateManager.h"

namespace game {

void StateHome::OnPlayClick() {
    StateManager::I().ExitPopUp();
    GameManager::I().OnPlayClicked();
}

}  // namespace game
