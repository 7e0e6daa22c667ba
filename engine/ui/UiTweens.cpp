/*
 * Builds tweens for UI values by handing Tween::To a target, a getter, a setter, an end value and
 * a duration. The getters and setters go through the accessors of the rectangle, graphic or canvas
 * group, so whatever those setters do besides storing the value happens during a tween as well.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The setters capture raw pointers: a tween stops touching its target once the target is destroyed,
// and a transform lives exactly as long as its object.

Tween UiTweens::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Tween::To(&rect.Owner(), [r] { return r->AnchoredPosition(); },
                     [r](Vector2 v) { r->SetAnchoredPosition(v); }, end, duration);
}

Tween UiTweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    // The setter reads y afresh on each call, so an AnchorPosY tween, or other code moving y, can
    // run at the same time.
    return Tween::To(&rect.Owner(), [r] { return r->AnchoredPosition().x; },
                     [r](float x) { r->SetAnchoredPosition({x, r->AnchoredPosition().y}); }, end, duration);
}

Tween UiTweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    // Here x is the axis read afresh. AnchorPos writes both axes, so it would overwrite either
    // single-axis tween.
    return Tween::To(&rect.Owner(), [r] { return r->AnchoredPosition().y; },
                     [r](float y) { r->SetAnchoredPosition({r->AnchoredPosition().x, y}); }, end, duration);
}

Tween UiTweens::AnchorMin(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Tween::To(&rect.Owner(), [r] { return r->AnchorMin(); }, [r](Vector2 v) { r->SetAnchorMin(v); }, end,
                     duration);
}

Tween UiTweens::AnchorMax(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Tween::To(&rect.Owner(), [r] { return r->AnchorMax(); }, [r](Vector2 v) { r->SetAnchorMax(v); }, end,
                     duration);
}

Tween UiTweens::SizeDelta(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Tween::To(&rect.Owner(), [r] { return r->SizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }, end,
                     duration);
}

Tween UiTweens::Move(RectTransform& rect, Vector2 screenEnd, float duration) {
    RectTransform* r = &rect;
    // Getter and setter both use the world position, so start and end share one coordinate space.
    return Tween::To(&rect.Owner(), [r] { return r->WorldPosition(); },
                     [r](Vector2 v) { r->SetWorldPosition(v); }, screenEnd, duration);
}

Tween UiTweens::ColorTo(Graphic& graphic, Color end, float duration) {
    Graphic* g = &graphic;
    // Writes the whole colour, alpha included, so a Fade running on the same graphic would compete
    // with it.
    return Tween::To(g, [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, end, duration);
}

Tween UiTweens::Fade(Graphic& graphic, float end, float duration) {
    Graphic* g = &graphic;
    // Holds no colour of its own, so red, green and blue may change while the fade runs.
    return Tween::To(g, [g] { return g->GetColor().a; }, [g](float a) { g->SetAlpha(a); }, end, duration);
}

Tween UiTweens::Fade(CanvasGroup& group, float end, float duration) {
    CanvasGroup* c = &group;
    return Tween::To(c, [c] { return c->Alpha(); }, [c](float a) { c->SetAlpha(a); }, end, duration);
}

}  // namespace engine::ui
