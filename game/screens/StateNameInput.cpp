/*
 * The close button hands over to the shared StateManager, which exits the pop-up.
 */
#include "game/screens/StateNameInput.h"

#include "game/screens/StateManager.h"

namespace game {

void StateNameInput::OnCloseClicked() { StateManager::I().ExitPopUp(); }

}  // namespace game
