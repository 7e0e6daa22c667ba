/*
 * Builds the rainbow shop through BuildBoosterShop and gives it a preview camera object, which
 * sits under root beside the pop-up and stays off until something activates it.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/screens/BoosterShopScreen.h"
#include "game/screens/StateShopRainbow.h"

namespace game::screens {

StateShopRainbow* BuildShopRainbow(engine::SceneObject* root) {
    StateShopRainbow* popup = BuildBoosterShop<StateShopRainbow>("ShopRainbow", root, "RAINBOW x3: 700", "rainbow");
    popup->CameraRainbow = engine::CreateObject("CameraRainbow", root);
    popup->CameraRainbow->SetActive(false);
    return popup;
}

}  // namespace game::screens
