/*
 * Builds the sign-in pop-up through BuildClosable; its object name is "SuggestLogin", while "SIGN
 * IN" is just the title.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateSuggestLogin.h"

namespace game::screens {

StateSuggestLogin* BuildSuggestLogin(engine::SceneObject* root) {
    return BuildClosable<StateSuggestLogin>("SuggestLogin", root, "SIGN IN");
}

}  // namespace game::screens
