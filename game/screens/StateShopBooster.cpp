/*
 * Runs a booster purchase from the tap to the closing of the screen. OnBuyClicked either opens the
 * coin shop or grants the pack, takes the price and starts two coroutines that run side by side.
 * C_DecreaseGem redraws the coin label frame by frame, while C_CloseAfterPurchase waits and then
 * pops the screen. The stored balance changes before either wait, so the animation is display
 * only.
 */
#include "game/screens/StateShopBooster.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/task/Awaitables.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioSystem.h"
#include "game/data/GameData.h"
#include "game/screens/StateGame.h"
#include "game/screens/StateManager.h"

namespace game {

void StateShopBooster::OnEnter(bool isAnim) {
    UpdateCoinQuantity();
    if (engine::SceneObject* camera = PreviewCamera()) camera->SetActive(true);
    GameState::OnEnter(isAnim);
}

void StateShopBooster::OnExit(bool /*isAnim*/) {
    if (engine::SceneObject* camera = PreviewCamera()) camera->SetActive(false);
    GameState::OnExit(false);
}

void StateShopBooster::OnKeyBack() {}

void StateShopBooster::UpdateCoinQuantity() {
    if (engine::ui::Text* label = CoinValue.Get()) label->SetText(std::to_string(GameData::GetGem()));
}

void StateShopBooster::OnShopClicked() { StateManager::I().LoadPopup("Shop", true); }

void StateShopBooster::OnCloseClicked() { StateManager::I().ExitPopUp(); }

void StateShopBooster::OnBuyClicked() {
    // A balance equal to the price is enough: 250 coins buy a 250 pack and leave 0.
    if (GameData::GetGem() < PackPrice()) {
        StateManager::I().LoadPopup("Shop", true);
        return;
    }
    // The shop closes after its count-down; a second tap in that wait must not buy again.
    Leave();
    AddBoosters(PackQuantity());
    StateManager::I().EnableShield();
    DecreaseGem(-PackPrice());
    engine::StartTask(this, C_CloseAfterPurchase());
}

void StateShopBooster::DecreaseGem(int volume) {
    GameData::IncreaseGem(volume);
    engine::StartTask(this, C_DecreaseGem(volume));
}

engine::Task StateShopBooster::C_DecreaseGem(int volume) {
    AudioSystem::playEffect("coin_use", 1.0f);
    const int c = GameData::GetGem();
    float t = 0.0f;
    while (t < kCountSeconds) {
        // The balance is already reduced, so c - volume is the old one. From 1000 coins at price
        // 250, c is 750 and the label runs from 1000 through 875 at half time towards 750.
        const double shown = static_cast<double>(c - volume) + std::clamp(t / kCountSeconds, 0.0f, 1.0f) * volume;
        if (engine::ui::Text* label = CoinValue.Get()) label->SetText(std::to_string(static_cast<int>(shown)));
        co_await engine::NextFrame();
        t += engine::Time::UnscaledDeltaTime();
    }
    UpdateCoinQuantity();
}

engine::Task StateShopBooster::C_CloseAfterPurchase() {
    // Longer than kCountSeconds, so the count-down can finish before the screen goes.
    co_await engine::WaitSecondsRealtime(kExitDelay);
    StateManager::I().ExitPopUp();
    if (game::StateGame* game = StateManager::I().StateGame.Get()) game->UpdateBoosterQuantity();
}

}  // namespace game
