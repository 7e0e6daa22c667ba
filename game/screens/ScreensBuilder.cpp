/*
 * Builds the game scene's whole UI tree in code. Small helpers place a rectangle, add an image,
 * label or button to it, and make a screen's canvas, group and component; the per-screen functions
 * combine them and store the results in the screen's fields. BuildScreens runs those functions
 * under one root and fills in the StateManager. A tap on most controls goes from the Button
 * through a closure made by OnTap, which checks the screen's phase before it calls the handler.
 * The touch surface of the in-game screen bypasses that check and talks to GameManager directly.
 */
#include "game/screens/ScreensBuilder.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EmptyGraphic.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/BlockUI3D.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/GameState.h"
#include "game/screens/StateCompliment.h"
#include "game/screens/StateContinue.h"
#include "game/screens/StateGame.h"
#include "game/screens/StateGameOver.h"
#include "game/screens/StateHome.h"
#include "game/screens/StateLeaderboard.h"
#include "game/screens/StateManager.h"
#include "game/screens/StateNameInput.h"
#include "game/screens/StatePause.h"
#include "game/screens/StateRating.h"
#include "game/screens/StateSetting.h"
#include "game/screens/StateShop.h"
#include "game/screens/StateShopBoom.h"
#include "game/screens/StateShopRainbow.h"
#include "game/screens/StateSuggestLogin.h"
#include "game/screens/StateTerminate.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

// Rough looks, in canvas units of the 1080 x 1920 reference; the screens issue gives the final ones.
constexpr Vector2 kPanelSize{900.0f, 1100.0f};
// The width leaves room for pairs: two buttons centred at x -200 and 200 cover -380 to -20 and 20
// to 380, a gap of 40 inside a panel that reaches 450 to either side.
constexpr Vector2 kButtonSize{360.0f, 120.0f};
// The HUD stacks these 160 units apart (y -90, -250, -410), which leaves 20 units between
// neighbours.
constexpr Vector2 kIconButtonSize{140.0f, 140.0f};
// Shared by the HUD's coin icon and the flying coin, so both have the same size.
constexpr Vector2 kCoinIconSize{80.0f, 80.0f};
constexpr int kTitleFontSize = 72;
constexpr int kLabelFontSize = 56;
constexpr int kButtonFontSize = 44;
// Black at 60 % opacity, used behind pop-up panels and behind the booster overlay.
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kPanelColor = engine::Color::FromBytes(40, 44, 70);
constexpr engine::Color kButtonColor = engine::Color::FromBytes(90, 170, 90);
constexpr engine::Color kCoinColor = engine::Color::FromBytes(250, 200, 40);

// A UI object pinned at `anchor` of its parent (0..1), its centre `position` away from it.
SceneObject* Place(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* object = ui::CreateUIObject(name, parent);
    ui::RectTransform* rect = ui::RectTransform::Of(*object);
    // With both anchors on one point the parent adds nothing to the size, so the size delta is the
    // object's full size. Example: anchor {0.5, 1} with position {0, -110} puts the centre 110
    // units below the middle of the parent's top edge.
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

// A UI object covering its whole parent.
SceneObject* Stretch(const std::string& name, SceneObject* parent) {
    SceneObject* object = ui::CreateUIObject(name, parent);
    ui::RectTransform* rect = ui::RectTransform::Of(*object);
    // With the anchors on opposite corners the size is the parent's size plus the size delta, so a
    // delta of zero covers the parent exactly and follows it when it resizes.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    return object;
}

// takesHits decides whether the image stops a touch or lets it pass to what lies beneath. Pass
// false for decoration, such as the coin icon.
ui::Image* AddImage(SceneObject* object, engine::Color color, bool takesHits, const std::string& sprite = {}) {
    ui::Image* image = object->AddComponent<ui::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(takesHits);
    image->SetSprite(sprite);
    return image;
}

ui::Text* Label(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                int fontSize, const std::string& text) {
    SceneObject* object = Place(name, parent, anchor, position, size);
    ui::Text* label = object->AddComponent<ui::Text>();
    label->SetFontSize(fontSize);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    // A caption is as large as its button and lies over it, so it must leave the touch to the
    // button's own image.
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

// An empty onClick leaves the button without an action (the compliment's video, until its screen
// gives it one).
ui::Button* MakeButton(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       const std::string& caption, std::function<void()> onClick) {
    SceneObject* object = Place(name, parent, anchor, position, size);
    // This image is the button's touch area: the labels take no hits, so without it a press would
    // find nothing to land on.
    AddImage(object, kButtonColor, true);
    ui::Button* button = object->AddComponent<ui::Button>();
    if (onClick) button->OnClick().AddListener(std::move(onClick));
    // The two booster buttons have no caption and get quantity and plus labels from BuildGame
    // instead.
    if (!caption.empty()) Label("Caption", object, {0.5f, 0.5f}, {}, size, kButtonFontSize, caption);
    return button;
}

// Every screen and the shield have a canvas of their own, so the sorting order, not the place in
// the tree, decides which one lies on top.
ui::Canvas* AddCanvas(SceneObject* object, int sortingOrder) {
    ui::Canvas* canvas = object->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

// A screen's root: its canvas, the group faded on enter and exit, and the screen component.
template <class T>
T* MakeScreen(const std::string& name, SceneObject* root, int sortingOrder) {
    // The name is the screen's identity: StateManager finds screens by it, compared exactly, so
    // renaming an object here breaks the lookup.
    SceneObject* object = ui::CreateUIObject(name, root);
    // The canvas has to sit on the screen's own object, because GameState::Init looks for it there
    // and the exit disables it.
    AddCanvas(object, sortingOrder);
    ui::CanvasGroup* group = object->AddComponent<ui::CanvasGroup>();
    T* screen = object->AddComponent<T>();
    // Without the group GameState would skip both fades, and the exit would become a plain wait of
    // the same length.
    screen->_canvasGroup = group;
    return screen;
}

// A pop-up: a dimming background that takes every touch the panel does not, and the centred panel
// scaled on entry. Returns the panel.
SceneObject* PopupFrame(GameState& popup, const std::string& title, Vector2 panelSize = kPanelSize) {
    SceneObject* object = &popup.GetSceneObject();
    // Created before the panel, so the panel lies above it and its buttons get their touches
    // first.
    SceneObject* back = Stretch("Background", object);
    popup.background = AddImage(back, kDim, true);
    SceneObject* panel = Place("Panel", object, {0.5f, 0.5f}, {}, panelSize);
    AddImage(panel, kPanelColor, true);
    // The animated entry scales just this panel; the background keeps its full size and only fades
    // with the group.
    popup.moveablePanel = panel;
    // The title covers 50 to 170 units below the panel's top edge. The coin labels of the continue
    // and booster pop-ups, centred at 230 and 90 tall, begin at 185 and so clear it.
    Label("Title", panel, {0.5f, 1.0f}, {0.0f, -110.0f}, {800.0f, 120.0f}, kTitleFontSize, title);
    return panel;
}

// A 3D cube preview for a pop-up, under a parent the pop-up shows and hides.
BlockUI3D* CubePreview(const std::string& name, SceneObject* panel, Vector2 position) {
    // The outer object holds the position and the 260-unit square, and the cube just fills it. It
    // is named after the cube: "GrayBlock" sits under "GrayBlockParent".
    SceneObject* parent = Place(name + "Parent", panel, {0.5f, 0.5f}, position, {260.0f, 260.0f});
    SceneObject* cube = Stretch(name, parent);
    BlockUI3D* preview = cube->AddComponent<BlockUI3D>();
    preview->mrBlock = cube->AddComponent<engine::MeshRenderer>();
    SceneObject* label = Stretch("Label", cube);
    // txtNumbers is a list, and this preview puts one label in it, stretched over the cube.
    preview->txtNumbers.emplace_back(label->AddComponent<engine::TextLabel3D>());
    return preview;
}

// The button's centre is 120 units above the panel's bottom edge, so it covers 60 to 180 units
// above that edge.
void CloseButton(SceneObject* panel, std::function<void()> onClick) {
    MakeButton("Close", panel, {0.5f, 0.0f}, {0.0f, 120.0f}, kButtonSize, "CLOSE", std::move(onClick));
}

StateManager& Manager() { return StateManager::I(); }

// A control's tap reaches `handler` only while its screen takes input (GameState::TakesInput): taps on
// a pop-up that is opening, closing or has already had its choice made are dropped.
template <class T, class Owner>
std::function<void()> OnTap(const engine::Ref<T>& screen, void (Owner::*handler)()) {
    // The closure keeps a Ref, not a raw pointer, so a tap after the screen is gone finds null and
    // does nothing. Owner is deduced apart from T because the address of an inherited handler has
    // the base class's type; with one parameter for both, such a handler would not compile.
    return [screen, handler] {
        T* target = screen.Get();
        if (target != nullptr && target->TakesInput()) (target->*handler)();
    };
}

// Creation order is stacking order here: the input surface comes first, then the HUD controls,
// then the booster overlay, which therefore lies over both. A control added before the surface
// would lose its touches to it.
StateGame* BuildGame(SceneObject* root) {
    StateGame* game = MakeScreen<StateGame>("Game", root, ScreenSortOrder::Game);
    SceneObject* screen = &game->GetSceneObject();
    engine::Ref<StateGame> hud = game;

    // First child, so every HUD control lies above it and takes its own touches.
    SceneObject* surface = Stretch("InputSurface", screen);
    // The graphic gives the surface something for touches to hit; the trigger on the same object
    // then passes them on.
    surface->AddComponent<ui::EmptyGraphic>();
    ui::EventTrigger* trigger = surface->AddComponent<ui::EventTrigger>();
    // The three listeners look GameManager up when the event arrives, so building the screen does
    // not need it yet. They pass the event's position on unchanged.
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
    // A group of its own lets the icon and the number change alpha together, apart from the rest
    // of the HUD.
    game->CoinPart = coinPart->AddComponent<ui::CanvasGroup>();
    SceneObject* coinIcon = Place("CoinIcon", coinPart, {0.0f, 0.5f}, {50.0f, 0.0f}, kCoinIconSize);
    AddImage(coinIcon, kCoinColor, false, "coin");
    // CoinPrefab is the live icon already placed in the HUD. FlyingCoin points at a real prefab,
    // held in a function-local static, so the pointer stays valid as long as the screens exist.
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
    // The quantity and the plus share one 70-unit square at the button's corner, so they can be
    // read only when one of them is hidden.
    game->BoomQuantity = Label("BoomQuantity", &boom->GetSceneObject(), {1.0f, 1.0f}, {-10.0f, -10.0f},
                               {70.0f, 70.0f}, kButtonFontSize, "0");
    // This field holds the label's object, not its Text, so the whole label can be switched on and
    // off.
    game->BoomPlus = &Label("BoomPlus", &boom->GetSceneObject(), {1.0f, 1.0f}, {-10.0f, -10.0f}, {70.0f, 70.0f},
                            kButtonFontSize, "+")->GetSceneObject();
    ui::Button* rainbow = MakeButton("Rainbow", screen, {0.5f, 0.0f}, {380.0f, 220.0f}, kIconButtonSize, "",
                                     OnTap(hud, &StateGame::OnGoldBlockClick));
    game->RainbowQuantity = Label("RainbowQuantity", &rainbow->GetSceneObject(), {1.0f, 1.0f}, {-10.0f, -10.0f},
                                  {70.0f, 70.0f}, kButtonFontSize, "0");
    game->RainbowPlus = &Label("RainbowPlus", &rainbow->GetSceneObject(), {1.0f, 1.0f}, {-10.0f, -10.0f},
                               {70.0f, 70.0f}, kButtonFontSize, "+")->GetSceneObject();

    // The booster overlay lets touches through to the input surface, so the armed cube can be shot;
    // only the close button takes hits.
    SceneObject* tut = Stretch("Tut", screen);
    game->TutParent = tut;
    game->TutBackground = AddImage(Stretch("TutBackground", tut), kDim, false);
    SceneObject* card = Place("TutMovePart", tut, {0.5f, 1.0f}, {0.0f, -700.0f}, {900.0f, 360.0f});
    AddImage(card, kPanelColor, false);
    // The card is centred 700 units below the screen's top edge and is 360 tall, so it covers 520
    // to 880. Its two texts have the same rectangle, one for each booster.
    game->TutMovePart = card;
    game->TutBoomPart = &Label("TutBoomPart", card, {0.5f, 0.5f}, {0.0f, 40.0f}, {860.0f, 200.0f}, kLabelFontSize,
                               "BOOM: BLOWS UP THE CUBE IT HITS")->GetSceneObject();
    game->TutRainbowPart = &Label("TutRainbowPart", card, {0.5f, 0.5f}, {0.0f, 40.0f}, {860.0f, 200.0f},
                                  kLabelFontSize, "RAINBOW: MERGES WITH ANY CUBE")->GetSceneObject();
    // Centred 50 units in from the card's corner and 80 wide, which leaves a margin of 10 on both
    // sides.
    MakeButton("TutClose", card, {1.0f, 1.0f}, {-50.0f, -50.0f}, {80.0f, 80.0f}, "X",
               OnTap(hud, &StateGame::OnBoosterTutCloseClicked));

    // The booster previews' cameras: arena objects, switched on while the overlay shows its booster.
    game->BoomCamera = engine::CreateObject("BoomCamera", root);
    // Both cameras hang from root, not from the HUD, so they are not part of the screen's canvas.
    game->RainbowCamera = engine::CreateObject("RainbowCamera", root);
    return game;
}

// For pop-ups whose one control is a close button. T must derive from GameState and have an
// OnCloseClicked without parameters; a pop-up with more controls needs a builder of its own.
template <class T>
T* BuildClosable(const std::string& name, SceneObject* root, const std::string& title) {
    T* popup = MakeScreen<T>(name, root, StateManager::kPopupSortingOrder);
    engine::Ref<T> self = popup;
    CloseButton(PopupFrame(*popup, title), OnTap(self, &T::OnCloseClicked));
    return popup;
}

StateTerminate* BuildTerminate(SceneObject* root) {
    auto* popup = MakeScreen<StateTerminate>("Terminate", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateTerminate> self = popup;
    SceneObject* panel = PopupFrame(*popup, "NEW RANGE");
    // Each preview is 260 wide, so the pair covers -330 to -70 and 70 to 330, with 140 units
    // between them.
    popup->GrayBlock = CubePreview("GrayBlock", panel, {-200.0f, 60.0f});
    popup->RedBlock = CubePreview("RedBlock", panel, {200.0f, 60.0f});
    MakeButton("Continue", panel, {0.5f, 0.0f}, {0.0f, 140.0f}, kButtonSize, "CONTINUE",
               OnTap(self, &StateTerminate::OnContinueClick));
    return popup;
}

StateContinue* BuildContinue(SceneObject* root) {
    auto* popup = MakeScreen<StateContinue>("Continue", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateContinue> self = popup;
    // The panel's size comes from the screen itself, so the component must exist before its frame
    // is made.
    SceneObject* panel = PopupFrame(*popup, "CONTINUE?", popup->FullSize);
    popup->MyPanel = panel;
    popup->CoinValue = Label("CoinValue", panel, {0.5f, 1.0f}, {0.0f, -230.0f}, {600.0f, 90.0f}, kLabelFontSize, "0");

    // Part01 and Part02 both fill the panel and overlap, so they are alternatives: the first
    // offers coins or a video, the second coins alone at another price label.
    SceneObject* part01 = Stretch("Part01", panel);
    popup->Part01 = part01;
    popup->Price01 = Label("Price01", part01, {0.5f, 0.5f}, {0.0f, 150.0f}, {400.0f, 90.0f}, kLabelFontSize, "100");
    // Both parts have a button of this name with the same handler. The call does not say which
    // part was tapped, so the handler has to know that from the screen's state.
    MakeButton("CoinContinue", part01, {0.5f, 0.5f}, {0.0f, 20.0f}, kButtonSize, "REVIVE",
               OnTap(self, &StateContinue::OnCoinContinueClicked));
    popup->Reward = MakeButton("Reward", part01, {0.5f, 0.5f}, {0.0f, -130.0f}, kButtonSize, "WATCH VIDEO",
                               OnTap(self, &StateContinue::OnVideoContinueClicked));

    SceneObject* part02 = Stretch("Part02", panel);
    popup->Part02 = part02;
    popup->Price02 = Label("Price02", part02, {0.5f, 0.5f}, {0.0f, 100.0f}, {400.0f, 90.0f}, kLabelFontSize, "1000");
    MakeButton("CoinContinue", part02, {0.5f, 0.5f}, {0.0f, -30.0f}, kButtonSize, "REVIVE",
               OnTap(self, &StateContinue::OnCoinContinueClicked));

    // These two belong to the panel and not to a part, so hiding either part leaves them in place.
    MakeButton("NoThanks", panel, {0.5f, 0.0f}, {-200.0f, 110.0f}, kButtonSize, "NO THANKS",
               OnTap(self, &StateContinue::OnNothanksClicked));
    MakeButton("Shop", panel, {0.5f, 0.0f}, {200.0f, 110.0f}, kButtonSize, "SHOP",
               OnTap(self, &StateContinue::OnShopClicked));
    return popup;
}

// Shared by both booster shops. T needs a CoinValue label and the handlers OnBuyClicked,
// OnShopClicked and OnCloseClicked. The preview camera is left to the caller, because its field
// has a different name in each class.
template <class T>
T* BuildBoosterShop(const std::string& name, SceneObject* root, const std::string& title) {
    T* popup = MakeScreen<T>(name, root, StateManager::kPopupSortingOrder);
    engine::Ref<T> self = popup;
    SceneObject* panel = PopupFrame(*popup, title);
    popup->CoinValue = Label("CoinValue", panel, {0.5f, 1.0f}, {0.0f, -230.0f}, {600.0f, 90.0f}, kLabelFontSize, "0");
    MakeButton("Buy", panel, {0.5f, 0.5f}, {0.0f, -100.0f}, kButtonSize, "BUY 3",
               OnTap(self, &T::OnBuyClicked));
    MakeButton("Shop", panel, {0.5f, 0.0f}, {200.0f, 110.0f}, kButtonSize, "SHOP",
               OnTap(self, &T::OnShopClicked));
    MakeButton("Close", panel, {0.5f, 0.0f}, {-200.0f, 110.0f}, kButtonSize, "CLOSE",
               OnTap(self, &T::OnCloseClicked));
    return popup;
}

StateHome* BuildHome(SceneObject* root) {
    auto* popup = MakeScreen<StateHome>("Home", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateHome> self = popup;
    // Play is the only control, centred on the panel; this pop-up has no close button.
    MakeButton("Play", PopupFrame(*popup, "TARVELO"), {0.5f, 0.5f}, {}, kButtonSize, "PLAY",
               OnTap(self, &StateHome::OnPlayClick));
    return popup;
}

StatePause* BuildPause(SceneObject* root) {
    auto* popup = MakeScreen<StatePause>("Pause", root, StateManager::kPopupSortingOrder);
    engine::Ref<StatePause> self = popup;
    SceneObject* panel = PopupFrame(*popup, "PAUSED");
    // Resuming is simply closing the pop-up, hence the close handler. The three buttons are 150
    // units apart and 120 tall, which leaves gaps of 30.
    MakeButton("Resume", panel, {0.5f, 0.5f}, {0.0f, 150.0f}, kButtonSize, "RESUME",
               OnTap(self, &StatePause::OnCloseClicked));
    MakeButton("Restart", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, kButtonSize, "RESTART",
               OnTap(self, &StatePause::OnRestartClicked));
    MakeButton("Home", panel, {0.5f, 0.5f}, {0.0f, -150.0f}, kButtonSize, "HOME",
               OnTap(self, &StatePause::OnHomeClicked));
    return popup;
}

StateGameOver* BuildGameOver(SceneObject* root) {
    auto* popup = MakeScreen<StateGameOver>("GameOver", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateGameOver> self = popup;
    SceneObject* panel = PopupFrame(*popup, "GAME OVER");
    // The score covers 130 to 270 units above the panel's centre and the best score 15 to 105, so
    // 25 units stay free between them.
    popup->Score = Label("Score", panel, {0.5f, 0.5f}, {0.0f, 200.0f}, {800.0f, 140.0f}, 110, "0");
    popup->Best = Label("Best", panel, {0.5f, 0.5f}, {0.0f, 60.0f}, {800.0f, 90.0f}, kLabelFontSize, "BEST: 0");
    MakeButton("Restart", panel, {0.5f, 0.0f}, {-200.0f, 140.0f}, kButtonSize, "RESTART",
               OnTap(self, &StateGameOver::OnRestartClicked));
    MakeButton("Home", panel, {0.5f, 0.0f}, {200.0f, 140.0f}, kButtonSize, "HOME",
               OnTap(self, &StateGameOver::OnHomeClicked));
    return popup;
}

StateCompliment* BuildCompliment(SceneObject* root) {
    auto* popup = MakeScreen<StateCompliment>("Compliment", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateCompliment> self = popup;
    SceneObject* panel = PopupFrame(*popup, "AMAZING!");
    popup->BlockUI3D = CubePreview("BlockUI3D", panel, {0.0f, 80.0f});
    // Built without an action, so OnTap does not guard it: a listener added later has to check
    // TakesInput itself if taps during opening or closing are to be dropped.
    popup->VideoReward = MakeButton("VideoReward", panel, {0.5f, 0.0f}, {200.0f, 140.0f}, kButtonSize, "x8 VIDEO", {});
    MakeButton("NoThanks", panel, {0.5f, 0.0f}, {-200.0f, 140.0f}, kButtonSize, "NO THANKS",
               OnTap(self, &StateCompliment::OnNoThanksClicked));
    return popup;
}

StateRating* BuildRating(SceneObject* root) {
    auto* popup = MakeScreen<StateRating>("Rating", root, StateManager::kPopupSortingOrder);
    engine::Ref<StateRating> self = popup;
    // The single choice offered here is to put the rating off.
    MakeButton("Later", PopupFrame(*popup, "ENJOYING TARVELO?"), {0.5f, 0.0f}, {0.0f, 140.0f}, kButtonSize, "LATER",
               OnTap(self, &StateRating::OnLaterClicked));
    return popup;
}

// "Tournament" has no screen class of its own: a plain screen that only closes.
GameState* BuildTournament(SceneObject* root) {
    auto* popup = MakeScreen<GameState>("Tournament", root, StateManager::kPopupSortingOrder);
    engine::Ref<GameState> self = popup;
    // GameState has no close handler to give to OnTap, so the same two checks are written out.
    // Without them a second tap during the closing animation would call ExitPopUp again.
    CloseButton(PopupFrame(*popup, "TOURNAMENT"), [self] {
        if (self && self->TakesInput()) Manager().ExitPopUp();
    });
    return popup;
}

}  // namespace

// The prefab is made on the first call and shared by all later ones, so callers may keep its
// address.
const engine::Prefab& FlyingCoinPrefab() {
    static const engine::Prefab prefab("FlyingCoin", [](engine::World& world) {
        // The coin is made in the world the factory is given, unlike the screens' objects, which
        // are created under a parent.
        SceneObject* coin = ui::CreateUIObject(world, "FlyingCoin");
        ui::RectTransform::Of(*coin)->SetSizeDelta(kCoinIconSize);
        // Takes no hits, so a coin in flight does not block the controls it passes over.
        AddImage(coin, kCoinColor, false, "coin");
        return coin;
    });
    return prefab;
}

// Needs a root and returns the manager with its lists, fields and shield set. The order of the
// calls fixes the order in which the objects are created under root.
StateManager* BuildScreens(SceneObject* root) {
    SceneObject* managerObject = engine::CreateObject("StateManager", root);
    StateManager* manager = managerObject->AddComponent<StateManager>();

    StateGame* game = BuildGame(root);
    // The in-game screen is the only state; everything built below goes into popups.
    manager->states = {game};
    manager->StateGame = game;

    // The pop-ups that the manager also reaches through a field are built first and kept in
    // locals; the others are built inside the list.
    auto* home = BuildHome(root);
    auto* shop = BuildClosable<StateShop>("Shop", root, "SHOP");
    auto* cont = BuildContinue(root);
    auto* setting = BuildClosable<StateSetting>("StateSetting", root, "SETTINGS");
    auto* leaderboard = BuildClosable<StateLeaderboard>("Leaderboard", root, "LEADERBOARD");
    auto* shopBoom = BuildBoosterShop<StateShopBoom>("ShopBoom", root, "BOOM x3: 250");
    shopBoom->CameraBoom = engine::CreateObject("CameraBoom", root);
    auto* shopRainbow = BuildBoosterShop<StateShopRainbow>("ShopRainbow", root, "RAINBOW x3: 700");
    shopRainbow->CameraRainbow = engine::CreateObject("CameraRainbow", root);
    // Both preview cameras start switched off, so neither is active before its shop shows.
    shopBoom->CameraBoom->SetActive(false);
    shopRainbow->CameraRainbow->SetActive(false);

    // C++ evaluates a braced list from left to right, so the builders called inside it run in the
    // order written. The entries match kPopupNames name for name; a pop-up added here needs its
    // name there too, or IsPopupName rejects it.
    manager->popups = {
        home,
        shop,
        cont,
        BuildGameOver(root),
        BuildTerminate(root),
        BuildPause(root),
        BuildCompliment(root),
        BuildRating(root),
        leaderboard,
        BuildTournament(root),
        BuildClosable<StateNameInput>("NameInput", root, "YOUR NAME"),
        BuildClosable<StateSuggestLogin>("SuggestLogin", root, "SIGN IN"),
        setting,
        shopBoom,
        shopRainbow,
    };
    // These fields point at the same objects as the list. Replacing a pop-up means changing both,
    // or the manager would hold two different screens for one purpose.
    manager->StateHome = home;
    manager->StateShop = shop;
    manager->StateContinue = cont;
    manager->StateSetting = setting;
    manager->StateLeaderboard = leaderboard;
    manager->StateShopBoom = shopBoom;
    manager->StateShopRainbow = shopRainbow;

    // Over every screen: blocks all touches while on.
    SceneObject* shieldObject = ui::CreateUIObject("Shield", root);
    // At sorting order 1000 the shield lies above the HUD at 0 and above the pop-ups, which is
    // what lets it catch touches before they do.
    AddCanvas(shieldObject, ScreenSortOrder::Shield);
    manager->Shield = shieldObject->AddComponent<ui::EmptyGraphic>();
    return manager;
}

}  // namespace game
