#include "game/scenes/screens/Screens.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EmptyGraphic.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/screens/FlyingCoin.h"
#include "game/scenes/screens/ScreenParts.h"
#include "game/scenes/screens/ScreenStyle.h"
#include "game/scenes/screens/ScreensBuilder.h"
#include "game/screens/StateGame.h"

namespace game::screens {

using engine::SceneObject;
namespace ui = engine::ui;

StateGame* BuildGame(SceneObject* root) {
    StateGame* game = MakeScreen<StateGame>("Game", root, ScreenSortOrder::Game);
    SceneObject* screen = &game->GetSceneObject();
    engine::Ref<StateGame> hud = game;

    // First child, so every HUD control lies above it and takes its own touches.
    SceneObject* surface = Stretch("InputSurface", screen);
    surface->AddComponent<ui::EmptyGraphic>();
    ui::EventTrigger* trigger = surface->AddComponent<ui::EventTrigger>();
    trigger->AddListener(ui::EventTriggerType::PointerDown,
                         [](const ui::PointerEventData& e) { GameManager::I().OnTouchDown(e.position); });
    trigger->AddListener(ui::EventTriggerType::Drag,
                         [](const ui::PointerEventData& e) { GameManager::I().OnTouchMove(e.position); });
    trigger->AddListener(ui::EventTriggerType::PointerUp,
                         [](const ui::PointerEventData& e) { GameManager::I().OnTouchUp(e.position); });

    // Over the arena's light walls and sky the HUD's text is dark.
    const engine::Color ink = palette::kInkDark;
    game->Score = Label("Score", screen, {0.5f, 1.0f}, {0.0f, -260.0f}, {800.0f, 160.0f}, type::kDisplay, "0", ink);
    game->Best = Label("Best", screen, {0.5f, 1.0f}, {0.0f, -370.0f}, {800.0f, 80.0f}, type::kBody, "BEST: 0", ink);
    // The HUD's top rows: icon buttons in columns at the canvas's sides, a row apart.
    const float column = space::kEdge + kIconButtonSize.x * 0.5f;
    const float row1 = -(space::kEdge + kIconButtonSize.y * 0.5f);
    const float rowStep = kIconButtonSize.y + space::kStep;
    game->Rank = Label("Rank", screen, {0.0f, 1.0f}, {330.0f, row1}, {220.0f, 80.0f}, type::kBody, "...", ink);

    SceneObject* coinPart = Place("CoinPart", screen, {1.0f, 1.0f}, {-230.0f, row1}, {360.0f, 100.0f});
    game->CoinPart = coinPart->AddComponent<ui::CanvasGroup>();
    SceneObject* coinIcon = Place("CoinIcon", coinPart, {0.0f, 0.5f}, {50.0f, 0.0f}, kCoinIconSize);
    AddImage(coinIcon, palette::kCoin, false, "coin");
    game->CoinPrefab = coinIcon;
    game->FlyingCoin = &FlyingCoinPrefab();
    game->CoinValue =
        Label("CoinValue", coinPart, {0.5f, 0.5f}, {40.0f, 0.0f}, {260.0f, 100.0f}, type::kBody, "0", ink);

    IconButton("Leaderboard", screen, {0.0f, 1.0f}, {column, row1}, kIconButtonSize, "leaderboard",
               OnTap(hud, &StateGame::OnLeaderboardClicked));
    IconButton("Pause", screen, {0.0f, 1.0f}, {column, row1 - rowStep}, kIconButtonSize, "pause",
               OnTap(hud, &StateGame::OnPauseClicked));
    IconButton("Shop", screen, {1.0f, 1.0f}, {-column, row1 - rowStep}, kIconButtonSize, "plus",
               OnTap(hud, &StateGame::OnShopClicked), ButtonKind::Coin);
    IconButton("FreeGold", screen, {1.0f, 1.0f}, {-column, row1 - 2.0f * rowStep}, kIconButtonSize, "video",
               OnTap(hud, &StateGame::OnFreeGoldClicked), ButtonKind::Video);

    // The booster buttons; GameManager places them over their world anchors beside the lane. Each shows its
    // booster and a badge with the count, or "+" when none is left.
    auto booster = [&](const char* name, const char* icon, void (StateGame::*onClick)(),
                       engine::Ref<ui::Text>& quantity, engine::Ref<SceneObject>& plus) {
        ui::Button* button = IconButton(name, screen, {0.5f, 0.0f}, {}, kIconButtonSize, icon, OnTap(hud, onClick));
        SceneObject* badge =
            Place(std::string(name) + "Badge", &button->GetSceneObject(), {1.0f, 1.0f}, {-12.0f, -12.0f}, kBadgeSize);
        AddImage(badge, StyleOf(ButtonKind::Close).face, false, kRoundSprite);
        quantity = Label(std::string(name) + "Quantity", badge, {0.5f, 0.5f}, {}, kBadgeSize, type::kSmall, "0");
        SceneObject* plusMark = Place(std::string(name) + "Plus", badge, {0.5f, 0.5f}, {}, kBadgeSize * 0.6f);
        AddImage(plusMark, palette::kInk, false, "plus");
        plus = plusMark;
    };
    booster("Boom", "boom", &StateGame::OnBlackBlockClick, game->BoomQuantity, game->BoomPlus);
    booster("Rainbow", "rainbow", &StateGame::OnGoldBlockClick, game->RainbowQuantity, game->RainbowPlus);

    // The booster overlay lets touches through to the input surface, so the armed cube can be shot;
    // only the close button takes hits. Its veil darkens the top of the screen behind the card and leaves
    // the lane in sight, at full opacity too.
    SceneObject* tut = Stretch("Tut", screen);
    game->TutParent = tut;
    game->TutBackground = AddImage(Stretch("TutBackground", tut), palette::kDim, false, "Scrim");
    // The card sits over the score, between the HUD's button columns, above the lane's far end.
    SceneObject* card = Place("TutMovePart", tut, {0.5f, 1.0f}, {0.0f, -330.0f}, {640.0f, 300.0f});
    AddImage(card, palette::kPanel, false, kPanelSprite);
    AddShadow(card);
    game->TutMovePart = card;
    game->TutBoomPart = &Label("TutBoomPart", card, {0.5f, 0.5f}, {-30.0f, 0.0f}, {500.0f, 220.0f}, type::kBody,
                               "BOOM: BLOWS UP THE CUBE IT HITS")
                             ->GetSceneObject();
    game->TutRainbowPart = &Label("TutRainbowPart", card, {0.5f, 0.5f}, {-30.0f, 0.0f}, {500.0f, 220.0f}, type::kBody,
                                  "RAINBOW: MERGES WITH ANY CUBE")
                                ->GetSceneObject();
    IconButton("TutClose", card, {1.0f, 1.0f}, {-40.0f, -40.0f}, kCloseButtonSize, "close",
               OnTap(hud, &StateGame::OnBoosterTutCloseClicked), ButtonKind::Close);

    // The booster previews' cameras: arena objects, switched on while the overlay shows its booster.
    game->BoomCamera = engine::CreateObject("BoomCamera", root);
    game->RainbowCamera = engine::CreateObject("RainbowCamera", root);
    return game;
}

}  // namespace game::screens
