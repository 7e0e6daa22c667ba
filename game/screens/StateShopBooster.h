#pragma once
// What the two booster shops, "ShopBoom" and "ShopRainbow", share: three boosters for a coin price,
// a 3D preview camera on while the shop shows, the coin shop when coins are short. A purchase turns the
// shield on, counts the coins down over 0.3 s of real time and closes the shop 0.4 s of real time
// later. The back key cannot dismiss a shop. Each shop names its camera, price, pack size and booster.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Task.h"
#include "game/screens/GameState.h"

namespace engine::ui {
class Text;
}

namespace game {

class StateShopBooster : public GameState {
public:
    // Set by the screens builder.
    engine::Ref<engine::ui::Text> CoinValue;

    // Refreshes the coins, turns the preview camera on, then the base entry.
    void OnEnter(bool isAnim) override;
    // Turns the preview camera off, then the base exit without animation.
    void OnExit(bool isAnim) override;
    void OnKeyBack() override;
    void UpdateCoinQuantity();
    void OnShopClicked();
    void OnCloseClicked();
    void OnBuyClicked();
    // `volume` is negative: the coins drop at once, then the text counts down over 0.3 s of real time.
    void DecreaseGem(int volume);

    static constexpr float kCountSeconds = 0.3f;
    // Real-time delay from a purchase to the shop's exit.
    static constexpr float kExitDelay = 0.4f;

protected:
    virtual engine::SceneObject* PreviewCamera() const = 0;
    virtual int PackPrice() const = 0;
    virtual int PackQuantity() const = 0;
    virtual void AddBoosters(int amount) const = 0;

private:
    engine::Task C_DecreaseGem(int volume);
    engine::Task C_CloseAfterPurchase();
};

}  // namespace game
