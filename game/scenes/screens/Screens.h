#pragma once
// Every screen's builder, one file each named after its screen: each makes its screen's object tree
// under `root` (its canvas, its controls wired to the screen's handlers, the screen's fields set) and
// returns the screen. BuildScreens calls them in a fixed order; the objects are created in that order.
namespace engine {
class SceneObject;
}

namespace game {
class GameState;
class StateCompliment;
class StateContinue;
class StateGame;
class StateGameOver;
class StateHome;
class StateLeaderboard;
class StateNameInput;
class StatePause;
class StateRating;
class StateSetting;
class StateShop;
class StateShopBoom;
class StateShopRainbow;
class StateSuggestLogin;
class StateTerminate;
}  // namespace game

namespace game::screens {

// The in-game screen "Game" and the booster previews' cameras beside it.
StateGame* BuildGame(engine::SceneObject* root);
StateHome* BuildHome(engine::SceneObject* root);
StateShop* BuildShop(engine::SceneObject* root);
StateContinue* BuildContinue(engine::SceneObject* root);
StateSetting* BuildSetting(engine::SceneObject* root);
StateLeaderboard* BuildLeaderboard(engine::SceneObject* root);
// The booster shops, each with its preview camera (off until the shop shows).
StateShopBoom* BuildShopBoom(engine::SceneObject* root);
StateShopRainbow* BuildShopRainbow(engine::SceneObject* root);
StateGameOver* BuildGameOver(engine::SceneObject* root);
StateTerminate* BuildTerminate(engine::SceneObject* root);
StatePause* BuildPause(engine::SceneObject* root);
StateCompliment* BuildCompliment(engine::SceneObject* root);
StateRating* BuildRating(engine::SceneObject* root);
// "Tournament" has no screen class of its own: a plain screen that only closes.
GameState* BuildTournament(engine::SceneObject* root);
StateNameInput* BuildNameInput(engine::SceneObject* root);
StateSuggestLogin* BuildSuggestLogin(engine::SceneObject* root);

}  // namespace game::screens
