/*
 * Moves a content rectangle under a viewport by drag, by glide and by normalized position. The
 * drag handlers place the content relative to the start positions stored in OnBeginDrag, while
 * LateUpdate measures the drag's speed and, after the release, moves the content on with it.
 * ComputeBounds puts both rectangles in the viewport's local units, and ClampOffset turns them
 * into the correction that drags and glides add.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// Offsets below this (canvas units) are rounding, not content out of place.
constexpr float kTolerance = 0.001f;
// Gliding stops below this speed, in content units per second.
constexpr float kStopSpeed = 1.0f;
}  // namespace

RectTransform* ScrollRect::Content() const {
    SceneObject* o = mContent.Get();
    return o ? RectTransform::Of(*o) : nullptr;
}

void ScrollRect::SetContent(RectTransform* content) { mContent = content ? &content->Owner() : nullptr; }

RectTransform* ScrollRect::Viewport() const {
    SceneObject* o = mViewport.Get();
    return RectTransform::Of(o ? *o : GetSceneObject());
}

void ScrollRect::SetViewport(RectTransform* viewport) { mViewport = viewport ? &viewport->Owner() : nullptr; }

// A rate above 1 would make the pow in LateUpdate speed the glide up instead of slowing it.
void ScrollRect::SetDecelerationRate(float rate) { mDecelerationRate = Mathf::Clamp01(rate); }

bool ScrollRect::ComputeBounds(Bounds& view, Bounds& content) const {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr) return false;
    Rect viewRect = v->LocalRect();
    view = {viewRect.Min(), viewRect.Max()};
    bool first = true;
    for (Vector2 corner : c->WorldCorners()) {
        Vector2 local;
        if (!v->ScreenToLocal(corner, local)) return false;
        content.min = first ? local : Vector2{std::fmin(content.min.x, local.x), std::fmin(content.min.y, local.y)};
        content.max = first ? local : Vector2{std::fmax(content.max.x, local.x), std::fmax(content.max.y, local.y)};
        first = false;
    }
    Vector2 size = content.max - content.min;
    Vector2 center = (content.min + content.max) * 0.5f;
    Vector2 viewSize = view.max - view.min;
    for (int axis = 0; axis < 2; ++axis) {
        // Widening by the excess and shifting the centre keeps the pivot's side in place. With a
        // view of 0..100, content at 0..60 and pivot 0, the excess is 40, the centre goes from 30
        // to 50 and the bounds become 0..100; pivot 1 gives -40..60.
        float excess = Axis(viewSize, axis) - Axis(size, axis);
        if (excess > 0.0f) {
            Axis(center, axis) -= excess * (Axis(c->Pivot(), axis) - 0.5f);
            Axis(size, axis) = Axis(viewSize, axis);
        }
    }
    content = {center - size * 0.5f, center + size * 0.5f};
    return true;
}

Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
    Vector2 offset;
    Bounds view;
    Bounds content;
    if (mMovementType == MovementType::Unrestricted || !ComputeBounds(view, content)) return offset;
    if (mHorizontal) {
        // minOffset is negative when a gap opens at the left, maxOffset positive when one opens at
        // the right. With view 0..100, content 0..300 and delta 20, minOffset is -20, which
        // cancels the move.
        float minOffset = view.min.x - (content.min.x + delta.x);
        float maxOffset = view.max.x - (content.max.x + delta.x);
        if (minOffset < -kTolerance) {
            offset.x = minOffset;
        } else if (maxOffset > kTolerance) {
            offset.x = maxOffset;
        }
    }
    // Vertically the top edge wins: content shorter than the view hangs from its top.
    if (mVertical) {
        float minOffset = view.min.y - (content.min.y + delta.y);
        float maxOffset = view.max.y - (content.max.y + delta.y);
        if (maxOffset > kTolerance) {
            offset.y = maxOffset;
        } else if (minOffset < -kTolerance) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = Content();
    if (c == nullptr) return;
    Vector2 current = c->AnchoredPosition();
    // A locked axis keeps its current position, whatever the drag or glide asked for.
    if (!mHorizontal) position.x = current.x;
    if (!mVertical) position.y = current.y;
    c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData& /*event*/) { StopMovement(); }

// Measured from the press point, not where the drag threshold was crossed, so the content stays
// under the finger.
void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    if (c == nullptr || v == nullptr || !v->ScreenToLocal(event.pressPosition, mPointerStart)) return;
    mContentStart = c->AnchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    RectTransform* c = Content();
    RectTransform* v = Viewport();
    Vector2 cursor;
    if (!mDragging || c == nullptr || v == nullptr || !v->ScreenToLocal(event.position, cursor)) return;
    Vector2 position = mContentStart + (cursor - mPointerStart);
    // The bounds reflect where the content is now, so the delta runs from the current position,
    // not from mContentStart.
    position += ClampOffset(position - c->AnchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& /*event*/) { mDragging = false; }

void ScrollRect::OnDisable() {
    mDragging = false;
    StopMovement();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = Content();
    if (c == nullptr) return;
    float dt = Time::UnscaledDeltaTime();
    // A zero step would divide by zero in the velocity measurement below.
    if (dt <= 0.0f) return;
    Vector2 offset = ClampOffset(Vector2::Zero());
    // A nonzero offset enters even without velocity, so resting content that is out of bounds is
    // pulled back.
    if (!mDragging && (offset != Vector2::Zero() || mVelocity != Vector2::Zero())) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(mVelocity, axis);
            if (!mInertia) {
                v = 0.0f;
                continue;
            }
            // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half a
            // second leaves about 0.37 of the speed, in however many frames.
            v *= std::pow(mDecelerationRate, dt);
            if (std::fabs(v) < kStopSpeed) v = 0.0f;
            Axis(position, axis) += v * dt;
        }
        Vector2 clamp = ClampOffset(position - c->AnchoredPosition());
        // Running into an edge ends the glide along that axis.
        if (clamp.x != 0.0f) mVelocity.x = 0.0f;
        if (clamp.y != 0.0f) mVelocity.y = 0.0f;
        SetContentPosition(position + clamp);
    }
    if (mDragging && mInertia) {
        Vector2 measured = (c->AnchoredPosition() - mPreviousPosition) / dt;
        // Blending smooths uneven pointer steps: a 0.02 s frame takes 20% of the new speed, and
        // from 0.1 s up the new speed replaces the old.
        mVelocity = Vector2::Lerp(mVelocity, measured, std::fmin(dt * 10.0f, 1.0f));
    }
    // Stored on idle frames too, so a drag's first measurement doesn't include older movement.
    mPreviousPosition = c->AnchoredPosition();
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds view;
    Bounds content;
    if (!ComputeBounds(view, content)) return 0.0f;
    float contentSize = Axis(content.max, axis) - Axis(content.min, axis);
    float viewSize = Axis(view.max, axis) - Axis(view.min, axis);
    // Nothing is hidden here, and equal sizes would divide by zero below.
    if (contentSize <= viewSize) return Axis(view.min, axis) > Axis(content.min, axis) ? 1.0f : 0.0f;
    return (Axis(view.min, axis) - Axis(content.min, axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = Content();
    Bounds view;
    Bounds content;
    if (c == nullptr || !ComputeBounds(view, content)) return;
    float hidden = (Axis(content.max, axis) - Axis(content.min, axis)) - (Axis(view.max, axis) - Axis(view.min, axis));
    // With view 0..100, content 0..300 and value 0.25, hidden is 200, contentMin is -50 and the
    // content moves by -50. Values outside 0..1 are not clamped here.
    float contentMin = Axis(view.min, axis) - value * hidden;
    Vector2 position = c->AnchoredPosition();
    Axis(position, axis) += contentMin - Axis(content.min, axis);
    // Bypasses SetContentPosition, so a locked axis can be set too.
    c->SetAnchoredPosition(position);
    Axis(mVelocity, axis) = 0.0f;
}

}  // namespace engine::ui
