/*
 * Each handler passes one game moment on to the HUD or the screen manager and keeps no state of
 * its own. The HUD handlers look the HUD up on every call and do nothing without it; the
 * milestone, revive and timer handlers go straight to StateManager.
 */
#include "game/screens/ScreensGameListener.h"

#include "game/screens/StateGame.h"
#include "game/screens/StateManager.h"
#include "game/screens/StateRating.h"

namespace game {

namespace {

// The HUD, when the screens are up.
StateGame* Hud() {
    // Tested before I(), so score and booster events that come while the screens are down are
    // simply dropped.
    if (!StateManager::IsInstanceValid()) return nullptr;
    return StateManager::I().StateGame.Get();
}

}  // namespace

void ScreensGameListener::OnNewGame() {
    if (StateGame* hud = Hud()) hud->OnStartNewGame();
}

void ScreensGameListener::OnScoreChanged() {
    if (StateGame* hud = Hud()) hud->UpdateScoreText();
}

void ScreensGameListener::OnMilestone(int index) {
    StateManager& screens = StateManager::I();
    if (StateRating::CanShowRating()) {
        screens.LoadRating(index, true);
    } else {
        screens.LoadCompliment(index, true);
    }
}

void ScreensGameListener::OnGoldArmed() {
    if (StateGame* hud = Hud()) hud->ShowRainbowTut();
}

void ScreensGameListener::OnBlackArmed() {
    if (StateGame* hud = Hud()) hud->ShowBoomTut();
}

void ScreensGameListener::OnBoosterShot() {
    if (StateGame* hud = Hud()) hud->EndTut();
}

void ScreensGameListener::OnContinueOffered() {
    StateManager& screens = StateManager::I();
    screens.EnableShield();
    screens.LoadPopup("Continue", true);
}

void ScreensGameListener::OnInterstitialTimersReset() { StateManager::I().ResetInterGeneralTimerCounter(); }

}  // namespace game
