#include "game/scenes/screens/Screens.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/screens/StateContinue.h"
#include "game/screens/StateManager.h"

namespace game::screens {

using engine::SceneObject;

StateContinue* BuildContinue(SceneObject* root) {
    auto* popup = MakeScreen<StateContinue>("Continue", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateContinue> self = popup;
    SceneObject* panel = PopupFrame(*popup, "CONTINUE?", popup->FullSize);
    popup->MyPanel = panel;
    popup->CoinValue = Label("CoinValue", panel, {0.5f, 1.0f}, {0.0f, -230.0f}, {600.0f, 90.0f}, kLabelFontSize, "0");

    SceneObject* part01 = Stretch("Part01", panel);
    popup->Part01 = part01;
    popup->Price01 = Label("Price01", part01, {0.5f, 0.5f}, {0.0f, 150.0f}, {400.0f, 90.0f}, kLabelFontSize, "100");
    MakeButton("CoinContinue", part01, {0.5f, 0.5f}, {0.0f, 20.0f}, kButtonSize, "REVIVE",
               OnTap(self, &StateContinue::OnCoinContinueClicked));
    popup->Reward = MakeButton("Reward", part01, {0.5f, 0.5f}, {0.0f, -130.0f}, kButtonSize, "WATCH VIDEO",
                               OnTap(self, &StateContinue::OnVideoContinueClicked));

    SceneObject* part02 = Stretch("Part02", panel);
    popup->Part02 = part02;
    popup->Price02 = Label("Price02", part02, {0.5f, 0.5f}, {0.0f, 100.0f}, {400.0f, 90.0f}, kLabelFontSize, "1000");
    MakeButton("CoinContinue", part02, {0.5f, 0.5f}, {0.0f, -30.0f}, kButtonSize, "REVIVE",
               OnTap(self, &StateContinue::OnCoinContinueClicked));

    MakeButton("NoThanks", panel, {0.5f, 0.0f}, {-200.0f, 110.0f}, kButtonSize, "NO THANKS",
               OnTap(self, &StateContinue::OnNothanksClicked));
    MakeButton("Shop", panel, {0.5f, 0.0f}, {200.0f, 110.0f}, kButtonSize, "SHOP",
               OnTap(self, &StateContinue::OnShopClicked));
    return popup;
}

}  // namespace game::screens
