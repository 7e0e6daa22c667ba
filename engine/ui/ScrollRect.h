#pragma once
// A scroll view: dragging anywhere over it moves the content rectangle inside the viewport (the
// ScrollRect's own rectangle unless one is set), along the enabled axes. Clamped movement keeps the
// content covering the viewport; content smaller than the viewport stays put at its pivot's side.
// After a release the content glides on with the drag's velocity, slowed by the deceleration rate,
// on unscaled time. The content is expected to be a child of the viewport, unscaled.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);

    bool Horizontal() const { return mHorizontal; }
    void SetHorizontal(bool value) { mHorizontal = value; }
    bool Vertical() const { return mVertical; }
    void SetVertical(bool value) { mVertical = value; }
    MovementType GetMovementType() const { return mMovementType; }
    void SetMovementType(MovementType type) { mMovementType = type; }
    bool Inertia() const { return mInertia; }
    void SetInertia(bool value) { mInertia = value; }
    // The share of velocity left after one second, 0..1.
    float DecelerationRate() const { return mDecelerationRate; }
    void SetDecelerationRate(float rate);

    // Content units per second.
    Vector2 Velocity() const { return mVelocity; }
    void SetVelocity(Vector2 velocity) { mVelocity = velocity; }
    void StopMovement() { mVelocity = Vector2::Zero(); }

    // 0 shows the content's left / bottom end, 1 its right / top end.
    float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
    };
    // The viewport's and the content's extents in the viewport's local units; content smaller than
    // the viewport is widened to it about its pivot.
    bool ComputeBounds(Bounds& view, Bounds& content) const;
    // How far the content must move to be back in bounds after moving by `delta`.
    Vector2 ClampOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);

    // The objects of the content and viewport rectangles (transforms are reached through their objects).
    Ref<SceneObject> mContent;
    Ref<SceneObject> mViewport;
    Vector2 mVelocity;
    Vector2 mPointerStart;
    Vector2 mContentStart;
    Vector2 mPreviousPosition;
    float mDecelerationRate = 0.135f;
    MovementType mMovementType = MovementType::Clamped;
    bool mHorizontal = false;
    bool mVertical = true;
    bool mInertia = true;
    bool mDragging = false;
};

}  // namespace engine::ui
