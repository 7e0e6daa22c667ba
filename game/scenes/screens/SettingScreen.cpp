/*
 * Builds the settings pop-up through BuildClosable, under the object name "StateSetting" that
 * StateManager finds it by.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateSetting.h"

namespace game::screens {

StateSetting* BuildSetting(engine::SceneObject* root) {
    return BuildClosable<StateSetting>("StateSetting", root, "SETTINGS");
}

}  // namespace game::screens
