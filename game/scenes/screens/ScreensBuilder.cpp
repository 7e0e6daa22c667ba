/*
 * Assembles the scene's screen tree and wires it into the StateManager. The manager's object comes
 * first, then the in-game screen, then the pop-ups, and the shield last. The per-screen builders
 * make the objects; this code orders the calls and stores the returned pointers. A pop-up that
 * also has a manager field of its own is held in a local first, since it goes into both the list
 * and the field.
 */
#include "game/scenes/screens/ScreensBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EmptyGraphic.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/scenes/screens/Screens.h"
#include "game/screens/StateCompliment.h"
#include "game/screens/StateContinue.h"
#include "game/screens/StateGame.h"
#include "game/screens/StateGameOver.h"
#include "game/screens/StateHome.h"
#include "game/screens/StateLeaderboard.h"
#include "game/screens/StateManager.h"
#include "game/screens/StateNameInput.h"
#include "game/screens/StatePause.h"
#include "game/screens/StateRating.h"
#include "game/screens/StateSetting.h"
#include "game/screens/StateShop.h"
#include "game/screens/StateShopBoom.h"
#include "game/screens/StateShopRainbow.h"
#include "game/screens/StateSuggestLogin.h"
#include "game/screens/StateTerminate.h"

namespace game {

StateManager* BuildScreens(engine::SceneObject* root) {
    engine::SceneObject* managerObject = engine::CreateObject("StateManager", root);
    StateManager* manager = managerObject->AddComponent<StateManager>();

    // The in-game screen is the single entry of states and is not in popups.
    StateGame* game = screens::BuildGame(root);
    manager->states = {game};
    manager->StateGame = game;

    // These seven are created ahead of the rest, so creation order and list order differ:
    // StateSetting is the fourth pop-up created but the thirteenth in popups.
    StateHome* home = screens::BuildHome(root);
    StateShop* shop = screens::BuildShop(root);
    StateContinue* cont = screens::BuildContinue(root);
    StateSetting* setting = screens::BuildSetting(root);
    StateLeaderboard* leaderboard = screens::BuildLeaderboard(root);
    StateShopBoom* shopBoom = screens::BuildShopBoom(root);
    StateShopRainbow* shopRainbow = screens::BuildShopRainbow(root);

    // The list is built in order, so the screens below are created in the order they are listed.
    manager->popups = {
        home,
        shop,
        cont,
        screens::BuildGameOver(root),
        screens::BuildTerminate(root),
        screens::BuildPause(root),
        screens::BuildCompliment(root),
        screens::BuildRating(root),
        leaderboard,
        screens::BuildTournament(root),
        screens::BuildNameInput(root),
        screens::BuildSuggestLogin(root),
        setting,
        shopBoom,
        shopRainbow,
    };
    // The same objects as in the list; no second copy of a screen is built.
    manager->StateHome = home;
    manager->StateShop = shop;
    manager->StateContinue = cont;
    manager->StateSetting = setting;
    manager->StateLeaderboard = leaderboard;
    manager->StateShopBoom = shopBoom;
    manager->StateShopRainbow = shopRainbow;

    // Over every screen: blocks all touches while on.
    engine::SceneObject* shieldObject = engine::ui::CreateUIObject("Shield", root);
    screens::AddCanvas(shieldObject, ScreenSortOrder::Shield);
    manager->Shield = shieldObject->AddComponent<engine::ui::EmptyGraphic>();
    return manager;
}

}  // namespace game
