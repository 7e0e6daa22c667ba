#pragma once
// The heads-up display over the arena, the screen state "Game": current from start-up on and drawn
// under every pop-up. It shows the score (counting up over 0.3 s), the best score, the coins (with a
// coin burst when coins are won), the player's global rank, the two booster buttons with their counts
// or a "+" mark, and the booster overlay that explains an armed booster.
//
// The score count, the coin burst and its count run on game time: under a pop-up (time scale 0) they
// stand still and continue afterwards. The overlay's slides run on game time too; it only opens
// and closes during play. Main thread only.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/task/Task.h"
#include "game/screens/GameState.h"

namespace engine {
class Prefab;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class StateGame : public GameState {
public:
    // Set by the screens builder.
    engine::Ref<engine::ui::Text> Score;
    // "BEST: " and the best score; hidden while the best is 0.
    engine::Ref<engine::ui::Text> Best;
    engine::Ref<engine::ui::Text> CoinValue;
    // The HUD's coin icon; flying coins fly to its position.
    engine::Ref<engine::SceneObject> CoinPrefab;
    // The template the flying coins are pooled from: a copy of the coin icon.
    const engine::Prefab* FlyingCoin = nullptr;
    engine::Ref<engine::ui::Text> Rank;
    engine::Ref<engine::ui::Text> RainbowQuantity;
    engine::Ref<engine::ui::Text> BoomQuantity;
    // "+" marks shown instead of a count of 0.
    engine::Ref<engine::SceneObject> RainbowPlus;
    engine::Ref<engine::SceneObject> BoomPlus;
    // The coin panel that slides down and back when coins are won.
    engine::Ref<engine::ui::CanvasGroup> CoinPart;
    // The booster overlay: its root, dimming background, sliding card and the card's two contents.
    engine::Ref<engine::SceneObject> TutParent;
    engine::Ref<engine::ui::Image> TutBackground;
    engine::Ref<engine::SceneObject> TutMovePart;
    engine::Ref<engine::SceneObject> TutBoomPart;
    engine::Ref<engine::SceneObject> TutRainbowPart;
    // Cameras that draw the armed booster's 3D preview for the card.
    engine::Ref<engine::SceneObject> BoomCamera;
    engine::Ref<engine::SceneObject> RainbowCamera;

    StateGame();

    // The score shown now (it trails the controller's score while a count runs).
    double CurrentDisplayScore() const { return currentDisplayScore; }

    // Only refreshes the booster counts: the HUD has no entry animation.
    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void OnKeyBack() override;

    // A new or restored game: booster counts, score, and the best score (hidden while 0).
    void OnStartNewGame();
    // Counts the score text up to GameManager's score over 0.3 s of game time. A new call does not stop
    // a running one; all run 0.3 s, so the last one started ends last, on the latest score.
    void UpdateScoreText();
    void UpdateCoinQuanlityText();
    // Adds `volume` coins, then plays the coin burst; 10 coins or more launch min(volume / 10, 15)
    // flying coins.
    void IncreaseGem(int volume);
    // -1 shows "..."; any other rank "#" and the number.
    void UpdateRank(int rank);
    void UpdateBoosterQuantity();

    void ShowBoomTut();
    void ShowRainbowTut();
    void EndTut();
    void ResetTut();

    void OnLeaderboardClicked();
    void OnPauseClicked();
    void OnShopClicked();
    void OnFreeGoldClicked();
    // The rainbow and boom booster buttons: arm, switch or disarm the waiting cube's booster, or open
    // the booster's shop when none is left.
    void OnGoldBlockClick();
    void OnBlackBlockClick();
    void OnBoosterTutCloseClicked();

    // First frame: remembers the coin panel's and the overlay card's places, hides both, shows the best.
    void Start() override;

    // Seconds of the score count and of the coin count.
    static constexpr float kCountSeconds = 0.3f;
    // The overlay card's anchored y while hidden, canvas units.
    static constexpr float kTutHiddenY = 200.0f;
    // The most flying coins one burst launches.
    static constexpr int kMaxFlyingCoins = 15;

private:
    engine::Task C_UpdateScore(double target);
    engine::Task C_CoinBurst(int volume);
    void ShowTut(engine::SceneObject* part, engine::SceneObject* camera);
    // "BEST: " and the stored best score, or nothing while it is 0.
    void ShowBest();
    void LaunchCoin(int i);
    void OnLeaderboardAfterAd();

    double currentDisplayScore = 0.0;
    engine::Vector2 originalCoinPartAnchorPos;
    engine::Vector2 tutMovePartOriginalAnchorPos;
};

}  // namespace game
