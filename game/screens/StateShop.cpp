/*
 * Closing goes through the shared StateManager; no coins are touched here.
 */
#include "game/screens/StateShop.h"

#include "game/screens/StateManager.h"

namespace game {

void StateShop::OnCloseClicked() { StateManager::I().ExitPopUp(); }

}  // namespace game
