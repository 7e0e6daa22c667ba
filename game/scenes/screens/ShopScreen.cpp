/*
 * Builds the shop pop-up through BuildClosable, under the object name "Shop" that StateManager
 * finds it by.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateShop.h"

namespace game::screens {

StateShop* BuildShop(engine::SceneObject* root) { return BuildClosable<StateShop>("Shop", root, "SHOP"); }

}  // namespace game::screens
