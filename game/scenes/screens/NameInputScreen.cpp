/*
 * Builds the name pop-up as a titled panel whose one control is a close button tied to
 * StateNameInput's OnCloseClicked.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateNameInput.h"

namespace game::screens {

StateNameInput* BuildNameInput(engine::SceneObject* root) {
    return BuildClosable<StateNameInput>("NameInput", root, "YOUR NAME");
}

}  // namespace game::screens
