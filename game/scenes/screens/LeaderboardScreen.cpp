/*
 * Builds the leaderboard pop-up wholly through BuildClosable, which requires StateLeaderboard to
 * have a public OnCloseClicked and the usual screen members.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/SceneObject.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateLeaderboard.h"

namespace game::screens {

StateLeaderboard* BuildLeaderboard(engine::SceneObject* root) {
    return BuildClosable<StateLeaderboard>("Leaderboard", root, "LEADERBOARD");
}

}  // namespace game::screens
