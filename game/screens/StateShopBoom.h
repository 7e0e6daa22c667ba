#pragma once
// The pop-up "ShopBoom": three boom boosters for 250 coins.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/screens/StateShopBooster.h"

namespace game {

class StateShopBoom : public StateShopBooster {
public:
    static constexpr int BoomPrice = 250;
    static constexpr int BoomQuantity = 3;

    // Draws the boom cube's 3D preview; on while the shop shows.
    engine::Ref<engine::SceneObject> CameraBoom;

protected:
    engine::SceneObject* PreviewCamera() const override { return CameraBoom.Get(); }
    int PackPrice() const override { return BoomPrice; }
    int PackQuantity() const override { return BoomQuantity; }
    void AddBoosters(int amount) const override;
};

}  // namespace game
