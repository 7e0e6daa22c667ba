#pragma once
// Tween shortcuts for UI values, over Tween::To. Tweens of a RectTransform have its scene object as
// target, so Tweens::Kill(rect) stops them together with its scale tweens; tweens of a graphic or a
// canvas group have that component as target (Tweens::Kill(image), Tweens::Kill(group)). All are on
// game time unless SetUpdate(true) is chained, like every tween.
//
// Move a UI object with Move below, not Tween::Move: Transform's position is not part of UI layout.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectTransform;

class UiTweens {
public:
    static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
    static Tween AnchorMin(RectTransform& rect, Vector2 end, float duration);
    static Tween AnchorMax(RectTransform& rect, Vector2 end, float duration);
    static Tween SizeDelta(RectTransform& rect, Vector2 end, float duration);
    // The pivot's screen position, in pixels (see RectTransform::SetWorldPosition).
    static Tween Move(RectTransform& rect, Vector2 screenEnd, float duration);

    // Image, RawImage, Text or any other graphic.
    static Tween ColorTo(Graphic& graphic, Color end, float duration);
    // Alpha only; red, green and blue are kept.
    static Tween Fade(Graphic& graphic, float end, float duration);
    static Tween Fade(CanvasGroup& group, float end, float duration);
};

}  // namespace engine::ui
