/*
 * The close button only asks the shared StateManager to exit the pop-up.
 */
#include "game/screens/StateSetting.h"

#include "game/screens/StateManager.h"

namespace game {

void StateSetting::OnCloseClicked() { StateManager::I().ExitPopUp(); }

}  // namespace game
