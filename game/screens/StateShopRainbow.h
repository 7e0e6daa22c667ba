#pragma once
// The pop-up "ShopRainbow": three rainbow boosters for 700 coins.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/screens/StateShopBooster.h"

namespace game {

class StateShopRainbow : public StateShopBooster {
public:
    static constexpr int RainbowPrice = 700;
    static constexpr int RainbowQuantity = 3;

    // Draws the rainbow cube's 3D preview; on while the shop shows.
    engine::Ref<engine::SceneObject> CameraRainbow;

protected:
    engine::SceneObject* PreviewCamera() const override { return CameraRainbow.Get(); }
    int PackPrice() const override { return RainbowPrice; }
    int PackQuantity() const override { return RainbowQuantity; }
    void AddBoosters(int amount) const override;
};

}  // namespace game
