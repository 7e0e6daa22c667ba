/*
 * Builds the continue pop-up: a coin figure, two alternative offers laid over the same panel area,
 * and refusal and shop buttons shared by both. Each offer hangs under its own full-panel parent
 * stored in the state, so it can be shown or hidden as a whole without touching the shared
 * controls.
 */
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
    // The frame takes its size from the component's own FullSize, so the screen must be made
    // before its frame.
    SceneObject* panel = PopupFrame(*popup, "CONTINUE?", popup->FullSize);
    popup->MyPanel = panel;
    popup->CoinValue = Label("CoinValue", panel, {0.5f, 1.0f}, {0.0f, -250.0f}, {600.0f, 90.0f}, type::kHeading, "0",
                             palette::kInkGold);

    SceneObject* part01 = Stretch("Part01", panel);
    popup->Part01 = part01;
    popup->Price01 = Label("Price01", part01, {0.5f, 0.5f}, {0.0f, 170.0f}, {400.0f, 90.0f}, type::kHeading, "100",
                           palette::kInkGold);
    MakeButton("CoinContinue", part01, {0.5f, 0.5f}, {0.0f, 40.0f}, kWideButtonSize, "REVIVE",
               OnTap(self, &StateContinue::OnCoinContinueClicked), ButtonKind::Coin);
    // One row below the coin button, 40 - 168 = -128, which leaves 18 units between the two
    // 150-high faces.
    popup->Reward = MakeButton("Reward", part01, {0.5f, 0.5f}, {0.0f, 40.0f - space::kRow}, kWideButtonSize,
                               "WATCH VIDEO", OnTap(self, &StateContinue::OnVideoContinueClicked), ButtonKind::Video);

    // Part02 must not show together with Part01: its button spans y -105 to 45 and would overlap
    // the other coin button at -35 to 115.
    SceneObject* part02 = Stretch("Part02", panel);
    popup->Part02 = part02;
    popup->Price02 = Label("Price02", part02, {0.5f, 0.5f}, {0.0f, 100.0f}, {400.0f, 90.0f}, type::kHeading, "1000",
                           palette::kInkGold);
    // Shares its handler with Part01's button, and the tap carries no argument telling which offer
    // was on show.
    MakeButton("CoinContinue", part02, {0.5f, 0.5f}, {0.0f, -30.0f}, kWideButtonSize, "REVIVE",
               OnTap(self, &StateContinue::OnCoinContinueClicked), ButtonKind::Coin);

    MakeButton("NoThanks", panel, {0.5f, 0.0f}, {-200.0f, kFootY}, kButtonSize, "NO THANKS",
               OnTap(self, &StateContinue::OnNothanksClicked), ButtonKind::Secondary);
    MakeButton("Shop", panel, {0.5f, 0.0f}, {200.0f, kFootY}, kButtonSize, "SHOP",
               OnTap(self, &StateContinue::OnShopClicked), ButtonKind::Secondary);
    return popup;
}

}  // namespace game::screens
