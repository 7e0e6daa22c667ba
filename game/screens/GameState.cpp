/*
 * Gives screens their default entry and exit animations. Init must run before OnEnter or OnExit,
 * because it finds the canvas that the exit disables and the anchors that a plain entry restores.
 */
#include "game/screens/GameState.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/screens/ExtensionMethodsUi.h"

namespace game {

engine::ui::Canvas* GameState::Canvas() const { return _canvas.Get(); }

void GameState::Init() {
    _canvas = GetSceneObject().GetComponent<engine::ui::Canvas>();
    if (engine::ui::RectTransform* panel = ExtensionMethodsUi::Rect(moveablePanel.Get())) {
        _anchorMin = panel->AnchorMin();
        _anchorMax = panel->AnchorMax();
    }
}

void GameState::OnEnter(bool isAnim) {
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    engine::SceneObject* panel = moveablePanel.Get();
    if (isAnim) {
        if (group != nullptr) {
            engine::Tweens::Kill(group);
            // Start from transparent even if an earlier fade stopped halfway.
            group->SetAlpha(0.0f);
            engine::ui::UiTweens::Fade(*group, 1.0f, durationIn).SetUpdate(true);
        }
        if (panel != nullptr) {
            engine::Tweens::Kill(panel);
            panel->GetTransform().SetLocalScale(engine::Vector3::One() * kEnterStartScale);
            engine::Tween::Scale(panel->GetTransform(), 1.0f, durationIn).SetUpdate(true);
        }
        return;
    }
    // Init stored these anchors, so a panel whose anchors have moved since returns to its built
    // place.
    if (engine::ui::RectTransform* rect = ExtensionMethodsUi::Rect(panel)) {
        rect->SetAnchorMin(_anchorMin);
        rect->SetAnchorMax(_anchorMax);
    }
    if (group != nullptr) group->SetAlpha(1.0f);
}

void GameState::OnExit(bool /*isAnim*/) {
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) {
        engine::ui::UiTweens::Fade(*group, 0.0f, kExitFadeSeconds).SetUpdate(true).OnComplete([this] { DisableCanvas(); });
        return;
    }
    // Without a group there is nothing to fade, but the canvas still goes off after the same 0.1
    // s.
    engine::Tweens::DelayedCall(kExitFadeSeconds, [this] { DisableCanvas(); }, true).SetTarget(this);
}

void GameState::OnKeyBack() {}

void GameState::Leave() {
    // Acts from Shown alone, so a call in another phase cannot push a hidden or opening screen
    // into Closing.
    if (mPhase == Phase::Shown) mPhase = Phase::Closing;
}

void GameState::DisableCanvas() {
    // Just the canvas component goes off; the screen's object stays active.
    if (engine::ui::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(false);
}

}  // namespace game
