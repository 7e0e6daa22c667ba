#pragma once
// Owns every screen and shows and hides them by name. Two kinds: states, full layers of which exactly
// one is current (in practice only "Game", current for the whole run and drawn under everything), and
// pop-ups stacked over the current state, the last opened on top.
//
// Rules kept here:
// - While at least one pop-up shows, the game's time stands still (GamePause's Popup reason): arena
//   physics and game-time waits stop; screens animate on unscaled time. Closing the last pop-up lets go
//   of the reason, and time runs again unless an ad, the status overlay or the background holds it.
// - The shield, a full-screen non-drawing raycast target over every screen, blocks all touches while
//   an open or close task runs, and whenever gameplay or a screen turns it on.
// - The back key (Escape, or the phone's back button) reaches only the top pop-up's OnKeyBack, or the
//   current state's when no pop-up shows.
// - intersGeneralTimeCounter counts unscaled seconds, pop-ups or not, for the general interstitial pace.
//
// Open and close run as frame tasks owned by the manager, never serialised: an open and a close may
// interleave, each touching the list, time scale and shield as its steps say. Opening a showing pop-up
// is ignored; closing with none showing logs the warning "NO CURRENT POP-UP"; a name no screen bears
// is logged as an error and ignored. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/SingletonMono.h"

namespace engine::ui {
class EmptyGraphic;
}

namespace game {

class GameState;
class StateContinue;
class StateGame;
class StateHome;
class StateLeaderboard;
class StateSetting;
class StateShop;
class StateShopBoom;
class StateShopRainbow;

class StateManager : public SingletonMono<StateManager> {
public:
    // Set by the screens builder.
    std::vector<engine::Ref<GameState>> states;
    std::vector<engine::Ref<GameState>> popups;
    engine::Ref<engine::ui::EmptyGraphic> Shield;
    // Direct references for other code (refresh coin texts, start counters) without a name look-up.
    engine::Ref<game::StateShop> StateShop;
    engine::Ref<game::StateGame> StateGame;
    engine::Ref<game::StateHome> StateHome;
    engine::Ref<game::StateContinue> StateContinue;
    engine::Ref<game::StateSetting> StateSetting;
    engine::Ref<game::StateLeaderboard> StateLeaderboard;
    engine::Ref<game::StateShopBoom> StateShopBoom;
    engine::Ref<game::StateShopRainbow> StateShopRainbow;
    // The pop-up Start opens over the game: "Home" for a player; any other name shows that screen alone
    // over the opening arena, for a look at it.
    std::string openingPopup = "Home";

    // The pop-ups showing now, oldest first (the last is the top one).
    const std::vector<engine::Ref<GameState>>& ShowingPopups() const { return _showingPopups; }
    // Unscaled seconds since the general interstitial timer was last reset.
    float IntersGeneralTimeCounter() const { return intersGeneralTimeCounter; }
    bool IsBusy() const { return _isBusy; }
    GameState* CurrentState() const;

    void LoadPopup(const std::string& name, bool isAnim);
    // The milestone pop-ups "Compliment" and "Rating" (which leads on to the compliment), opened for the
    // new highest cube index they celebrate.
    void LoadCompliment(int index, bool isAnim);
    void LoadRating(int index, bool isAnim);
    // Closes the top pop-up.
    void ExitPopUp();
    // Closes every showing pop-up: the lower ones at once, without their exit; the top one with it.
    void ExitPopUpAll();
    void LoadState(const std::string& name);

    GameState* FindStateByName(std::string_view name) const;
    GameState* FindPopupByName(std::string_view name) const;
    std::string CurrentStateName() const;

    void EnableShield();
    void DisableShield();
    bool IsShieldOn() const;

    // True when the general counter is strictly above FirebaseRemoteConfigMgr's
    // timeBetween2IntersGeneral (seconds, 29 by default).
    bool CanShowInterGeneral() const;
    void ResetInterGeneralTimerCounter();

    // First frame: every screen's Init with its canvas off, "Game" current (entered without
    // animation), shield off, then openingPopup ("Home") opens without animation.
    void Start() override;
    // Counts the general timer and dispatches the back key.
    void Update() override;
    // Going to the background holds the game's time (GamePause's Background reason); coming back lets go
    // of that reason only.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // The fixed wait of close-all and the wait of a state change, unscaled seconds.
    static constexpr float kExitAllSeconds = 0.4f;
    static constexpr float kLoadStateSeconds = 0.3f;
    // An opened pop-up's canvas sorts at this order plus its place in ShowingPopups, so the last opened
    // draws and takes hits on top; the shield's canvas sorts above any stack (ScreenSortOrder::Shield).
    static constexpr int kPopupSortingOrder = 10;

private:
    engine::Task C_LoadPopUp(std::string name, bool isAnim);
    engine::Task C_ExitPopUp();
    engine::Task C_ExitPopUpAll();
    engine::Task C_LoadState(std::string name);
    bool IsShowing(std::string_view name) const;
    void RemoveShowing(const GameState* popup);
    static void SetCanvasEnabled(GameState& screen, bool enabled);

    engine::Ref<GameState> _currentGameState;
    bool _isBusy = false;
    std::vector<engine::Ref<GameState>> _showingPopups;
    float intersGeneralTimeCounter = 0.0f;
};

}  // namespace game
