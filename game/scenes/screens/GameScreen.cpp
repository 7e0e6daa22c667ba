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

    game->Score = Label("Score", screen, {0.5f, 1.0f}, {0.0f, -260.0f}, {800.0f, 160.0f}, 120, "0");
    game->Best = Label("Best", screen, {0.5f, 1.0f}, {0.0f, -370.0f}, {800.0f, 80.0f}, kLabelFontSize, "BEST: 0");
    game->Rank = Label("Rank", screen, {0.0f, 1.0f}, {330.0f, -90.0f}, {220.0f, 80.0f}, kLabelFontSize, "...");

    SceneObject* coinPart = Place("CoinPart", screen, {1.0f, 1.0f}, {-220.0f, -90.0f}, {360.0f, 100.0f});
    game->CoinPart = coinPart->AddComponent<ui::CanvasGroup>();
    SceneObject* coinIcon = Place("CoinIcon", coinPart, {0.0f, 0.5f}, {50.0f, 0.0f}, kCoinIconSize);
    AddImage(coinIcon, kCoinColor, false, "coin");
    game->CoinPrefab = coinIcon;
    game->FlyingCoin = &FlyingCoinPrefab();
    game->CoinValue = Label("CoinValue", coinPart, {0.5f, 0.5f}, {40.0f, 0.0f}, {260.0f, 100.0f}, kLabelFontSize, "0");

    MakeButton("Leaderboard", screen, {0.0f, 1.0f}, {110.0f, -90.0f}, kIconButtonSize, "LB",
               OnTap(hud, &StateGame::OnLeaderboardClicked));
    MakeButton("Pause", screen, {0.0f, 1.0f}, {110.0f, -250.0f}, kIconButtonSize, "II",
               OnTap(hud, &StateGame::OnPauseClicked));
    MakeButton("Shop", screen, {1.0f, 1.0f}, {-110.0f, -250.0f}, kIconButtonSize, "+",
               OnTap(hud, &StateGame::OnShopClicked));
    MakeButton("FreeGold", screen, {1.0f, 1.0f}, {-110.0f, -410.0f}, kIconButtonSize, "FREE",
               OnTap(hud, &StateGame::OnFreeGoldClicked));

    // The booster buttons; GameManager places them over their world anchors beside the lane.
    ui::Button* boom = MakeButton("Boom", screen, {0.5f, 0.0f}, {-380.0f, 220.0f}, kIconButtonSize, "",
                                  OnTap(hud, &StateGame::OnBlackBlockClick));
    game->BoomQuantity = Label("BoomQuantity", &boom->GetSceneObject(), {1.0f, 1.0f}, {-10.0f, -10.0f}, {70.0f, 70.0f},
                               kButtonFontSize, "0");
    game->BoomPlus = &Label("BoomPlus", &boom->GetSceneObject(), {1.0f, 1.0f}, {-10.0f, -10.0f}, {70.0f, 70.0f},
                            kButtonFontSize, "+")
                          ->GetSceneObject();
    ui::Button* rainbow = MakeButton("Rainbow", screen, {0.5f, 0.0f}, {380.0f, 220.0f}, kIconButtonSize, "",
                                     OnTap(hud, &StateGame::OnGoldBlockClick));
    game->RainbowQuantity = Label("RainbowQuantity", &rainbow->GetSceneObject(), {1.0f, 1.0f}, {-10.0f, -10.0f},
                                  {70.0f, 70.0f}, kButtonFontSize, "0");
    game->RainbowPlus = &Label("RainbowPlus", &rainbow->GetSceneObject(), {1.0f, 1.0f}, {-10.0f, -10.0f},
                               {70.0f, 70.0f}, kButtonFontSize, "+")
                             ->GetSceneObject();

    // The booster overlay lets touches through to the input surface, so the armed cube can be shot;
    // only the close button takes hits.
    SceneObject* tut = Stretch("Tut", screen);
    game->TutParent = tut;
    game->TutBackground = AddImage(Stretch("TutBackground", tut), kDim, false);
    SceneObject* card = Place("TutMovePart", tut, {0.5f, 1.0f}, {0.0f, -700.0f}, {900.0f, 360.0f});
    AddImage(card, kPanelColor, false);
    game->TutMovePart = card;
    game->TutBoomPart = &Label("TutBoomPart", card, {0.5f, 0.5f}, {0.0f, 40.0f}, {860.0f, 200.0f}, kLabelFontSize,
                               "BOOM: BLOWS UP THE CUBE IT HITS")
                             ->GetSceneObject();
    game->TutRainbowPart = &Label("TutRainbowPart", card, {0.5f, 0.5f}, {0.0f, 40.0f}, {860.0f, 200.0f}, kLabelFontSize,
                                  "RAINBOW: MERGES WITH ANY CUBE")
                                ->GetSceneObject();
    MakeButton("TutClose", card, {1.0f, 1.0f}, {-50.0f, -50.0f}, {80.0f, 80.0f}, "X",
               OnTap(hud, &StateGame::OnBoosterTutCloseClicked));

    // The booster previews' cameras: arena objects, switched on while the overlay shows its booster.
    game->BoomCamera = engine::CreateObject("BoomCamera", root);
    game->RainbowCamera = engine::CreateObject("RainbowCamera", root);
    return game;
}

}  // namespace game::screens
