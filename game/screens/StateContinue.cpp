/*
 * Prices the revive offer on entry and then runs one of its ways out. The price is stored by
 * OnEnter and charged from that field, so the label and the charge agree. Both revive paths close
 * the pop-up before a task calls GameManager::OnContinue(), while declining swaps straight to
 * "GameOver". The coin task closes its own pop-up halfway, so it must be able to go on running
 * after the screen's exit.
 */
#include "game/screens/StateContinue.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/task/Awaitables.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/data/GameData.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/ExtensionMethodsUi.h"
#include "game/screens/StateGame.h"
#include "game/screens/StateManager.h"

namespace game {

namespace {

// Offers from this many revives on use the second layout and the smaller panel.
constexpr int kFullLayoutOffers = 3;

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.Get()) t->SetText(text);
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

int StateContinue::PriceFor(int reviveTime) {
    switch (reviveTime) {
        case 0: return 100;
        case 1: return 200;
        case 2: return 500;
        default: return 1000;
    }
}

void StateContinue::OnEnter(bool isAnim) {
    UpdateCoinQuanlityText();
    const int reviveTime = GameManager::I().ReviveTime();
    price = PriceFor(reviveTime);
    // With 2 revives used, 2 < 3 still gives Part01 and FullSize at 500 coins; with 3 used it is
    // Part02 and NotFullSize at 1000.
    const bool fullLayout = reviveTime < kFullLayoutOffers;
    SetShown(Part01, fullLayout);
    SetShown(Part02, !fullLayout);
    if (engine::ui::RectTransform* panel = ExtensionMethodsUi::Rect(MyPanel.Get())) {
        panel->SetSizeDelta(fullLayout ? FullSize : NotFullSize);
    }
    SetText(Price01, std::to_string(price));
    SetText(Price02, std::to_string(price));
    AudioSystem::playEffect("game_over_cartoon", 1.0f);
    GameState::OnEnter(isAnim);
}

void StateContinue::OnExit(bool isAnim) {
    GameState::OnExit(isAnim);
    // DecreaseGem() writes only this pop-up's label, so the HUD would otherwise go on showing the
    // balance from before the charge.
    if (game::StateGame* game = StateManager::I().StateGame.Get()) game->UpdateCoinQuanlityText();
}

void StateContinue::OnKeyBack() { GameState::OnKeyBack(); }

void StateContinue::UpdateCoinQuanlityText() { SetText(CoinValue, std::to_string(GameData::GetGem())); }

void StateContinue::Update() {
    engine::ui::Canvas* canvas = Canvas();
    engine::ui::Button* reward = Reward.Get();
    // Polled while the canvas is on, because a video can become available or run out with the
    // offer open.
    if (canvas == nullptr || !canvas->Enabled() || reward == nullptr) return;
    reward->SetInteractable(AdsManager::I().IsRewardAvailable());
}

void StateContinue::OnVideoContinueClicked() {
    engine::Ref<StateContinue> self = this;
    AdsManager::I().ShowRewardVideo(
        [self](bool rewarded) {
            // The ad may end after this screen is gone, hence the Ref. Without a reward the offer
            // just stays open.
            StateContinue* offer = self.Get();
            if (!rewarded || offer == nullptr) return;
            StateManager::I().ExitPopUp();
            engine::StartTask(offer, offer->C_VideoRevive());
        },
        "playOn");
}

engine::Task StateContinue::C_VideoRevive() {
    co_await engine::WaitSecondsRealtime(kReviveDelay);
    GameManager::I().OnContinue();
}

void StateContinue::OnCoinContinueClicked() {
    // A balance equal to the price is enough. A shorter one returns before Leave() and the charge,
    // so nothing has been spent when the shop opens.
    if (GameData::GetGem() < price) {
        StateManager::I().LoadPopup("Shop", true);
        return;
    }
    // The offer closes 0.3 s later; a second tap in that wait must not charge and revive again.
    Leave();
    DecreaseGem(-price);
    engine::StartTask(this, C_CoinRevive());
}

engine::Task StateContinue::C_CoinRevive() {
    co_await engine::WaitSecondsRealtime(kCoinExitDelay);
    StateManager::I().ExitPopUp();
    // The revive comes about 0.8 s after the tap: 0.3 s up to the close and 0.5 s from there.
    co_await engine::WaitSecondsRealtime(kReviveDelay);
    GameManager::I().OnContinue();
}

void StateContinue::OnNothanksClicked() {
    StateManager::I().ExitPopUp();
    StateManager::I().LoadPopup("GameOver", true);
}

void StateContinue::OnShopClicked() { StateManager::I().LoadPopup("Shop", true); }

void StateContinue::DecreaseGem(int volume) {
    GameData::IncreaseGem(volume);
    engine::StartTask(this, C_DecreaseGem(volume));
}

engine::Task StateContinue::C_DecreaseGem(int volume) {
    AudioSystem::playEffect("coin_use", 1.0f);
    // The balance already includes the charge, so c - volume is the old one. With 700 coins and a
    // price of 200, volume is -200 and c is 500: the text starts at 700, shows 600 halfway and is
    // set to exactly 500 after the loop.
    const int c = GameData::GetGem();
    float t = 0.0f;
    while (t < kCountSeconds) {
        const double shown = static_cast<double>(c - volume) + std::clamp(t / kCountSeconds, 0.0f, 1.0f) * volume;
        SetText(CoinValue, std::to_string(static_cast<int>(shown)));
        co_await engine::NextFrame();
        t += engine::Time::UnscaledDeltaTime();
    }
    SetText(CoinValue, std::to_string(c));
}

}  // namespace game
