/*
 * Runs the in-game HUD: score and best labels, the coin panel, booster counts and the booster
 * overlay. Coin gains change the saved balance at once, and a task with tweens then brings the
 * label up to it. Bursts share one panel and both boosters share one overlay card, so a new
 * opening kills the tweens still running on them. Start() has to record the resting positions of
 * panel and card before anything moves them, since the later slides are measured from those.
 */
#include "game/screens/StateGame.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/store/PreferenceStore.h"
#include "engine/task/Awaitables.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/audio/VibrateManager.h"
#include "game/data/GameData.h"
#include "game/foundation/ExtensionMethods.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/ExtensionMethodsUi.h"
#include "game/screens/StateManager.h"
#include "game/screens/StateRating.h"

namespace game {

namespace {

// Score and best texts switch to the short form (16K, 1M...) from ten digits on.
constexpr int kScoreTextOffset = 10;
// Order of a coin burst: the coins launch 0.1 s after the panel starts to appear, the label starts
// counting 0.7 s later, and the panel starts to leave 0.5 s after the count ends.
constexpr float kCoinPanelSeconds = 0.2f;
constexpr float kCoinPanelDrop = 30.0f;
constexpr float kCoinPanelLead = 0.1f;
constexpr float kCoinFlightWait = 0.7f;
constexpr float kCoinPanelHideDelay = 0.5f;
// A flying coin spreads to a point up to this far from the screen's centre (canvas units, the upper
// bound excluded), then flies to the HUD's icon after a delay that grows with its number.
constexpr int kCoinSpread = 150;
constexpr float kCoinSpreadSeconds = 0.3f;
constexpr float kCoinFlightSeconds = 0.5f;
constexpr float kCoinFlightDelay = 0.3f;
constexpr float kCoinFlightStagger = 0.02f;
constexpr int kCoinsPerFlyingCoin = 10;
constexpr float kTutSeconds = 0.3f;
constexpr int kFreeGoldCoins = 100;

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.Get()) t->SetText(std::move(text));
}

// Shows either the number or the plus, not both: a count of 3 gives "3", a count of 0 gives the
// plus.
void ShowBoosterCount(const engine::Ref<engine::ui::Text>& label, const engine::Ref<engine::SceneObject>& plus,
                      int count) {
    const bool hasAny = count > 0;
    if (engine::ui::Text* t = label.Get()) {
        t->GetSceneObject().SetActive(hasAny);
        if (hasAny) t->SetText(std::to_string(count));
    }
    SetShown(plus, !hasAny);
}

float Progress(float t, float duration) { return std::clamp(t / duration, 0.0f, 1.0f); }

}  // namespace

StateGame::StateGame() {
    durationIn = 0.4f;
    durationOut = 0.4f;
}

void StateGame::Start() {
    originalCoinPartAnchorPos = ExtensionMethodsUi::AnchoredPosition(CoinPart ? &CoinPart->GetSceneObject() : nullptr);
    if (engine::ui::CanvasGroup* coinPart = CoinPart.Get()) coinPart->SetAlpha(0.0f);
    UpdateCoinQuanlityText();
    SetShown(BoomCamera, false);
    SetShown(RainbowCamera, false);
    // Must be read before the first ResetTut(), which moves the card to kTutHiddenY; read after
    // it, the hidden place would be taken for the resting one and the card would not slide into
    // view.
    tutMovePartOriginalAnchorPos = ExtensionMethodsUi::AnchoredPosition(TutMovePart.Get());
    SetShown(TutParent, false);
    // Under the home screen, before any game starts, a returning player already sees their best.
    ShowBest();
}

// Does not call the base enter and ignores isAnim; entering only brings the booster counts up to
// date.
void StateGame::OnEnter(bool /*isAnim*/) { UpdateBoosterQuantity(); }

void StateGame::OnExit(bool /*isAnim*/) {}

void StateGame::OnKeyBack() {}

void StateGame::OnStartNewGame() {
    UpdateBoosterQuantity();
    UpdateScoreText();
    ShowBest();
}

void StateGame::ShowBest() {
    const double best = GameData::GetHighestScore();
    if (engine::ui::Text* label = Best.Get()) {
        // A best of 0 hides the label instead of reading "BEST: 0".
        label->GetSceneObject().SetActive(best != 0.0);
        if (best != 0.0) label->SetText("BEST: " + ExtensionMethods::ConvertToSmallText(best, kScoreTextOffset));
    }
}

// The score is read once, here, and becomes the fixed target of the count, so each later change
// needs its own call.
void StateGame::UpdateScoreText() { engine::StartTask(this, C_UpdateScore(GameManager::I().Score())); }

engine::Task StateGame::C_UpdateScore(double target) {
    // Starts from the number last shown, not from the last target. If the label stands at 150 on
    // its way to 200 when the score becomes 300, the new count runs from 150 to 300 without a
    // jump.
    const double start = currentDisplayScore;
    float t = 0.0f;
    while (t < kCountSeconds) {
        const double shown = start + (target - start) * Progress(t, kCountSeconds);
        currentDisplayScore = shown;
        SetText(Score, ExtensionMethods::ConvertToSmallText(shown, kScoreTextOffset));
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
    }
    // The loop ends without drawing full progress, so the exact target is written here.
    currentDisplayScore = target;
    SetText(Score, ExtensionMethods::ConvertToSmallText(target, kScoreTextOffset));
}

void StateGame::UpdateCoinQuanlityText() { SetText(CoinValue, std::to_string(GameData::GetGem())); }

void StateGame::IncreaseGem(int volume) {
    // Saved before the animation starts, so the gain does not depend on the burst running to its
    // end.
    GameData::IncreaseGem(volume);
    engine::StartTask(this, C_CoinBurst(volume));
}

engine::Task StateGame::C_CoinBurst(int volume) {
    engine::ui::CanvasGroup* coinPart = CoinPart.Get();
    engine::ui::RectTransform* coinRect = coinPart ? ExtensionMethodsUi::Rect(&coinPart->GetSceneObject()) : nullptr;
    // A burst that starts while the last one's panel is still out takes the panel over.
    if (coinPart != nullptr) {
        engine::Tweens::Kill(coinPart);
        coinPart->SetAlpha(0.0f);
        engine::ui::UiTweens::Fade(*coinPart, 1.0f, kCoinPanelSeconds);
    }
    if (coinRect != nullptr) {
        // The slide is killed through the scene object and the fade through the CanvasGroup, so
        // both Kill calls are needed. The panel then goes back to its resting place to play the
        // whole drop again: from a resting y of 100 it slides to 70.
        engine::Tweens::Kill(&coinRect->Owner());
        coinRect->SetAnchoredPosition(originalCoinPartAnchorPos);
        engine::ui::UiTweens::AnchorPosY(*coinRect, originalCoinPartAnchorPos.y - kCoinPanelDrop, kCoinPanelSeconds);
    }
    co_await engine::WaitSeconds(kCoinPanelLead);

    AudioSystem::playEffect("coin_get", 1.0f);
    if (volume >= kCoinsPerFlyingCoin) {
        // One coin flies for each full 10 gained, up to kMaxFlyingCoins: a gain of 15 launches 1,
        // a gain of 100 asks for 10. Below 10 none fly and only the label counts.
        const int coins = std::min(volume / kCoinsPerFlyingCoin, kMaxFlyingCoins);
        for (int i = 0; i < coins; ++i) LaunchCoin(i);
    }
    co_await engine::WaitSeconds(kCoinFlightWait);

    // Read after the waits, so it holds the balance as it is now, with this gain included. With
    // 250 after a gain of 100, the text runs from 150 to 250.
    const int c = GameData::GetGem();
    float t = 0.0f;
    while (t < kCountSeconds) {
        const double shown = static_cast<double>(c - volume) + Progress(t, kCountSeconds) * volume;
        SetText(CoinValue, std::to_string(static_cast<int>(shown)));
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
    }

    // Looked up again because the objects may have gone during the waits; the pointers taken
    // before the first co_await cannot be relied on here.
    coinPart = CoinPart.Get();
    coinRect = coinPart ? ExtensionMethodsUi::Rect(&coinPart->GetSceneObject()) : nullptr;
    if (coinPart != nullptr) engine::ui::UiTweens::Fade(*coinPart, 0.0f, kCoinPanelSeconds).SetDelay(kCoinPanelHideDelay);
    if (coinRect != nullptr) {
        engine::ui::UiTweens::AnchorPos(*coinRect, originalCoinPartAnchorPos, kCoinPanelSeconds).SetDelay(kCoinPanelHideDelay);
    }
    SetText(CoinValue, std::to_string(c));
}

void StateGame::LaunchCoin(int i) {
    engine::SceneObject* icon = CoinPrefab.Get();
    engine::ui::RectTransform* iconRect = ExtensionMethodsUi::Rect(icon);
    // Without the icon there is nowhere to fly to. Leaving before Spawn() means no coin has been
    // taken from the pool yet.
    if (iconRect == nullptr) return;
    engine::SceneObject* coin = GPoolManager::I().Spawn(FlyingCoin);
    engine::ui::RectTransform* rect = ExtensionMethodsUi::Rect(coin);
    if (rect == nullptr) return;
    coin->SetParent(&GetSceneObject(), false);
    // A pooled coin may still have the scale and place of its last flight, so both are reset
    // before the spread starts from the centre.
    rect->SetLocalScale(engine::Vector3::One());
    rect->SetAnchoredPosition(engine::Vector2::Zero());
    const engine::Vector2 spread{static_cast<float>(engine::Random::Range(-kCoinSpread, kCoinSpread)),
                                 static_cast<float>(engine::Random::Range(-kCoinSpread, kCoinSpread))};
    engine::ui::UiTweens::AnchorPos(*rect, spread, kCoinSpreadSeconds);
    // The coin may be gone when the flight ends, so the callback holds a Ref and despawns it only
    // if it still exists.
    engine::Ref<engine::SceneObject> flying = coin;
    // Coin 0 waits 0.3 s, exactly as long as the spread lasts, so the two moves do not overlap;
    // with a shorter delay both would drive the position at once. Coin i arrives 0.8 + 0.02 * i
    // seconds after launch, so i = 5 arrives at 0.9 s.
    engine::ui::UiTweens::Move(*rect, iconRect->WorldPosition(), kCoinFlightSeconds)
        .SetDelay(kCoinFlightDelay + kCoinFlightStagger * static_cast<float>(i))
        .SetEase(engine::Ease::InBack)
        .OnComplete([flying] {
            VibrateManager::I().Haptic(HapticTypes::LightImpact);
            if (engine::SceneObject* arrived = flying.Get()) GPoolManager::I().Despawn(arrived);
        });
}

void StateGame::UpdateRank(int rank) { SetText(Rank, rank == -1 ? std::string("...") : "#" + std::to_string(rank)); }

void StateGame::UpdateBoosterQuantity() {
    ShowBoosterCount(RainbowQuantity, RainbowPlus, GameData::GetBoosterRainbow());
    ShowBoosterCount(BoomQuantity, BoomPlus, GameData::GetBoosterBoom());
}

// Sets the starting state of the opening slide: both boosters' parts and cameras off, the
// background transparent, the card at its hidden height. TutParent is left as it is; ShowTut()
// turns it on next.
void StateGame::ResetTut() {
    SetShown(BoomCamera, false);
    SetShown(RainbowCamera, false);
    ExtensionMethodsUi::SetAlpha(TutBackground.Get(), 0.0f);
    SetShown(TutBoomPart, false);
    SetShown(TutRainbowPart, false);
    ExtensionMethodsUi::SetAnchoredPosition(TutMovePart.Get(), {0.0f, kTutHiddenY});
}

void StateGame::ShowBoomTut() { ShowTut(TutBoomPart.Get(), BoomCamera.Get()); }

void StateGame::ShowRainbowTut() { ShowTut(TutRainbowPart.Get(), RainbowCamera.Get()); }

void StateGame::ShowTut(engine::SceneObject* part, engine::SceneObject* camera) {
    // A closing slide still running would hide the overlay just opened when it ends.
    if (engine::ui::Image* back = TutBackground.Get()) engine::Tweens::Kill(back);
    if (engine::SceneObject* card = TutMovePart.Get()) engine::Tweens::Kill(card);
    // Also clears the other booster's part and camera, so going from one booster to the other with
    // the overlay open leaves only the requested one showing. For that reason part and camera are
    // turned on after this call.
    ResetTut();
    SetShown(TutParent, true);
    if (engine::ui::Image* back = TutBackground.Get()) engine::ui::UiTweens::Fade(*back, 1.0f, kTutSeconds);
    if (engine::ui::RectTransform* card = ExtensionMethodsUi::Rect(TutMovePart.Get())) {
        engine::ui::UiTweens::AnchorPos(*card, tutMovePartOriginalAnchorPos, kTutSeconds);
    }
    if (part != nullptr) part->SetActive(true);
    if (camera != nullptr) camera->SetActive(true);
}

void StateGame::EndTut() {
    if (engine::ui::Image* back = TutBackground.Get()) engine::ui::UiTweens::Fade(*back, 0.0f, kTutSeconds);
    if (engine::ui::RectTransform* card = ExtensionMethodsUi::Rect(TutMovePart.Get())) {
        // The overlay and cameras go off only when the slide ends; turned off at once, the card
        // would vanish instead of sliding away.
        engine::ui::UiTweens::AnchorPosY(*card, kTutHiddenY, kTutSeconds).OnComplete([this] {
            SetShown(TutParent, false);
            SetShown(BoomCamera, false);
            SetShown(RainbowCamera, false);
        });
    }
    // Does not wait for the slide: a shot or a cancelled booster may already have changed the
    // counts.
    UpdateBoosterQuantity();
}

void StateGame::OnLeaderboardClicked() {
    // The ad comes first only when the rating key is stored and the general interstitial timer
    // allows it. The callback ignores the ad's result flag, so the leaderboard opens either way.
    if (engine::PreferenceStore::Current().HasKey(StateRating::key) && StateManager::I().CanShowInterGeneral()) {
        engine::Ref<StateGame> self = this;
        AdsManager::I().ShowInterstitial(
            [self](bool) {
                if (StateGame* game = self.Get()) game->OnLeaderboardAfterAd();
            },
            "gameLeaderboard", false, "LOADING...");
        return;
    }
    OnLeaderboardAfterAd();
}

void StateGame::OnLeaderboardAfterAd() {
    StateManager::I().LoadPopup("Leaderboard", true);
    GameManager::I().GetMyRankAndUpdateGameUI();
}

void StateGame::OnPauseClicked() {
    StateManager::I().LoadPopup("Pause", true);
    GameManager::I().SaveGame();
}

void StateGame::OnShopClicked() { StateManager::I().LoadPopup("Shop", true); }

void StateGame::OnFreeGoldClicked() {
    engine::Ref<StateGame> self = this;
    AdsManager::I().ShowRewardVideo(
        [self](bool rewarded) {
            StateGame* game = self.Get();
            if (rewarded && game != nullptr) game->IncreaseGem(kFreeGoldCoins);
        },
        "gameFreeCoin");
}

void StateGame::OnGoldBlockClick() {
    // The count is tested before the block, so at zero a tap opens the shop whatever is waiting.
    if (GameData::GetBoosterRainbow() <= 0) {
        StateManager::I().LoadPopup("ShopRainbow", true);
        return;
    }
    GameManager& gameManager = GameManager::I();
    Block* waiting = gameManager.CurrentInitBlock();
    if (waiting == nullptr) return;
    // The button works as a toggle. A waiting gold block is cancelled and the overlay closed; a
    // black one is cancelled first and gold armed in its place; a plain one is armed directly.
    // With no block waiting the tap does nothing.
    if (waiting->IsGold()) {
        gameManager.CancelUseBooster();
        EndTut();
        return;
    }
    if (waiting->IsBlack()) gameManager.CancelUseBooster();
    gameManager.UseGoldHint();
}

void StateGame::OnBlackBlockClick() {
    if (GameData::GetBoosterBoom() <= 0) {
        StateManager::I().LoadPopup("ShopBoom", true);
        return;
    }
    GameManager& gameManager = GameManager::I();
    Block* waiting = gameManager.CurrentInitBlock();
    if (waiting == nullptr) return;
    if (waiting->IsBlack()) {
        gameManager.CancelUseBooster();
        EndTut();
        return;
    }
    // The waiting block carries one booster at a time, so gold is given up before black is armed.
    // The overlay is not closed here, as ShowTut() resets it when it opens for the other booster.
    if (waiting->IsGold()) gameManager.CancelUseBooster();
    gameManager.UseBlackHint();
}

void StateGame::OnBoosterTutCloseClicked() {
    // Cancelled before EndTut(), so that the counts EndTut() refreshes are those left after the
    // cancel.
    GameManager::I().CancelUseBooster();
    EndTut();
}

}  // namespace game
