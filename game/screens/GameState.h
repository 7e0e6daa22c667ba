#pragma once
// The base of every screen: a UI panel on its own canvas, entered and left with a short animation on
// unscaled time (screens animate while pop-ups hold the time scale at 0). A screen's identity is the
// name of its scene object; StateManager finds screens by that name, compared exactly.
//
// Durations are seconds. The three references and the two durations are set by the screens builder;
// a missing reference is skipped (nothing to fade or scale), never an error.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace game {

class GameState : public engine::Component {
public:
    // Group alpha of the whole screen: faded on enter and exit.
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    // The screen's background image (some screens set its alpha).
    engine::Ref<engine::ui::Image> background;
    // The screen's content panel (a UI object): scaled on enter.
    engine::Ref<engine::SceneObject> moveablePanel;
    float durationIn = 0.4f;
    // How long the screen manager waits for a pop-up's exit before it stops counting it as showing.
    float durationOut = 0.4f;

    // The canvas found on the screen's own object in Init; null before.
    engine::ui::Canvas* Canvas() const;

    // Finds the canvas on the screen's own object and remembers moveablePanel's anchors.
    virtual void Init();
    // With animation: the group fades 0 -> 1 and the panel scales 0.9 -> 1 over durationIn (unscaled
    // time, the tween library's default ease), after the running tweens of both are killed without
    // completing. Without: the panel's anchors are restored and the group alpha is 1.
    virtual void OnEnter(bool isAnim);
    // With or without animation: the group fades to 0 over 0.1 s of unscaled time, then the canvas is
    // disabled.
    virtual void OnExit(bool isAnim);
    // The back key reached this screen; nothing by default, so the key is consumed and ignored.
    virtual void OnKeyBack();

    // Where the screen stands in the screen manager's hands: a pop-up is Opening from its open task's
    // start until its entry wait ends, Shown until a close starts (or its player makes the choice that
    // closes it), then Closing until it stops counting as showing. The current state is Shown.
    enum class Phase { Hidden, Opening, Shown, Closing };
    Phase CurrentPhase() const { return mPhase; }
    // Taps on the screen's controls count only while it is fully shown: a tap during its opening or its
    // closing, or a second tap on a choice already made, is dropped.
    bool TakesInput() const { return mPhase == Phase::Shown; }

    // Seconds of the exit fade.
    static constexpr float kExitFadeSeconds = 0.1f;
    // The panel's scale at the start of an animated entry.
    static constexpr float kEnterStartScale = 0.9f;

protected:
    void DisableCanvas();
    // The player's choice is made and the screen closes after a short wait of its own: from now on it
    // takes no more input, so a second tap cannot make the choice again.
    void Leave();

    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Vector2 _anchorMin;
    engine::Vector2 _anchorMax;

private:
    friend class StateManager;
    Phase mPhase = Phase::Hidden;
};

}  // namespace game
