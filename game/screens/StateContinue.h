#pragma once
// The pop-up "Continue": the revive offer at game over. A revive costs 100, 200, 500 and then 1000
// coins by the revives already used this game, or a rewarded video; declining opens "GameOver". The
// first three offers use the first layout and the full panel size, later ones the second layout and
// the smaller panel. The back key cannot skip it.
//
// Its delays and its coin count run on real time: the game's time scale is 0 while it shows.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/task/Task.h"
#include "game/screens/GameState.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class StateContinue : public GameState {
public:
    // Set by the screens builder.
    engine::Ref<engine::SceneObject> MyPanel;
    // Panel sizes (canvas units) for the first three offers and for later ones.
    engine::Vector2 FullSize{900.0f, 1100.0f};
    engine::Vector2 NotFullSize{900.0f, 800.0f};
    engine::Ref<engine::ui::Text> CoinValue;
    // Revive by rewarded video; interactable exactly while a video is available.
    engine::Ref<engine::ui::Button> Reward;
    engine::Ref<engine::SceneObject> Part01;
    engine::Ref<engine::SceneObject> Part02;
    engine::Ref<engine::ui::Text> Price01;
    engine::Ref<engine::ui::Text> Price02;

    int Price() const { return price; }
    // The coin price of the offer after `reviveTime` revives of the same game.
    static int PriceFor(int reviveTime);

    void OnEnter(bool isAnim) override;
    // The base exit, then the in-game coin text refreshed.
    void OnExit(bool isAnim) override;
    void OnKeyBack() override;
    void UpdateCoinQuanlityText();
    void OnVideoContinueClicked();
    void OnCoinContinueClicked();
    void OnNothanksClicked();
    void OnShopClicked();
    // `volume` is negative: the coins drop at once, then the text counts down over 0.3 s of real time.
    void DecreaseGem(int volume);

    void Update() override;

    // Real-time delays of a coin revive: before the pop-up closes, and from there to the revive.
    static constexpr float kCoinExitDelay = 0.3f;
    static constexpr float kReviveDelay = 0.5f;
    static constexpr float kCountSeconds = 0.3f;

private:
    engine::Task C_DecreaseGem(int volume);
    engine::Task C_CoinRevive();
    engine::Task C_VideoRevive();

    int price = 100;
};

}  // namespace game
