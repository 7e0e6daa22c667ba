#pragma once
// The shape both booster shops share: the player's coins, the booster's icon in a round well, a buy
// button, the way to the shop and a close button, wired to the handlers of their common base
// StateShopBooster.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateManager.h"

namespace game::screens {

template <class T>
T* BuildBoosterShop(const std::string& name, engine::SceneObject* root, const std::string& title,
                    const std::string& icon) {
    T* popup = MakeScreen<T>(name, root, StateManager::kPopupSortingOrder);
    engine::Ref<T> self = popup;
    engine::SceneObject* panel = PopupFrame(*popup, title);
    popup->CoinValue = Label("CoinValue", panel, {0.5f, 1.0f}, {0.0f, -250.0f}, {600.0f, 90.0f}, type::kHeading, "0",
                             palette::kInkGold);
    engine::SceneObject* well = Place("Booster", panel, {0.5f, 0.5f}, {0.0f, 120.0f}, {260.0f, 260.0f});
    AddImage(well, palette::kPanelInset, false, kRoundSprite);
    AddImage(Place("Icon", well, {0.5f, 0.5f}, {}, {180.0f, 180.0f}), palette::kInk, false, icon);
    MakeButton("Buy", panel, {0.5f, 0.5f}, {0.0f, -100.0f}, kWideButtonSize, "BUY 3", OnTap(self, &T::OnBuyClicked),
               ButtonKind::Coin);
    MakeButton("Shop", panel, {0.5f, 0.0f}, {200.0f, kFootY}, kButtonSize, "SHOP", OnTap(self, &T::OnShopClicked),
               ButtonKind::Secondary);
    MakeButton("Close", panel, {0.5f, 0.0f}, {-200.0f, kFootY}, kButtonSize, "CLOSE", OnTap(self, &T::OnCloseClicked),
               ButtonKind::Secondary);
    return popup;
}

}  // namespace game::screens
