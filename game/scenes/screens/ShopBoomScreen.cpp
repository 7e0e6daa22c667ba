/*
 * Builds the boom shop through BuildBoosterShop and gives it a preview camera object, created
 * under root beside the pop-up, not inside it, and switched off at once.
 */
#include "game/scenes/screens/Screens.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/screens/BoosterShopScreen.h"
#include "game/screens/StateShopBoom.h"

namespace game::screens {

StateShopBoom* BuildShopBoom(engine::SceneObject* root) {
    StateShopBoom* popup = BuildBoosterShop<StateShopBoom>("ShopBoom", root, "BOOM x3: 250", "boom");
    popup->CameraBoom = engine::CreateObject("CameraBoom", root);
    popup->CameraBoom->SetActive(false);
    return popup;
}

}  // namespace game::screens
