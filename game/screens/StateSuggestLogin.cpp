/*
 * The close button does nothing but exit the pop-up through StateManager.
 */
#include "game/screens/StateSuggestLogin.h"

#include "game/screens/StateManager.h"

namespace game {

void StateSuggestLogin::OnCloseClicked() { StateManager::I().ExitPopUp(); }

}  // namespace game
