/*
 * Turns anchors, pivot, offsets, scale and rotation into a local rectangle and an affine map to
 * screen pixels. ComputeLayout recurses through the parents to a root canvas, or to an object
 * whose parent has no RectTransform, and LayoutIn then places one rectangle inside its parent's
 * placement. The queries for points, corners, bounds and hits all read that result, and nothing is
 * cached, so several queries on one object repeat the walk. A pass over a whole tree can hand each
 * placement down through PlaceIn instead.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
Vector2 Rotate(Quaternion q, Vector2 v) {
    Vector3 r = q * Vector3{v.x, v.y, 0.0f};
    return {r.x, r.y};
}

Vector2 ScreenCenter() { return {Screen::Width() * 0.5f, Screen::Height() * 0.5f}; }
}  // namespace

RectTransform* RectTransform::Of(const SceneObject& object) {
    return dynamic_cast<RectTransform*>(&object.GetTransform());
}

Vector2 RectTransform::OffsetMin() const { return mAnchoredPosition - Vector2::Scale(mSizeDelta, mPivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one still. With pivot 0.5, size delta
    // 100 and position 0 the minimum is -50; setting -30 gives offset 20, size delta 80 and
    // position 10, so the maximum stays 10 + 40 = 50.
    Vector2 offset = v - OffsetMin();
    mSizeDelta -= offset;
    mAnchoredPosition += Vector2::Scale(offset, Vector2::One() - mPivot);
}

Vector2 RectTransform::OffsetMax() const {
    return mAnchoredPosition + Vector2::Scale(mSizeDelta, Vector2::One() - mPivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    // The mirror case: growing the size by the offset moves the pivot by its pivot fraction, which
    // keeps the lower-left corner where it was.
    Vector2 offset = v - OffsetMax();
    mSizeDelta += offset;
    mAnchoredPosition += Vector2::Scale(offset, mPivot);
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    return parent ? Of(*parent) : nullptr;
}

// A nested canvas gives null here, so its rectangle is laid out from its own values like any
// other.
Canvas* RectTransform::DrivingCanvas() const {
    Canvas* canvas = Owner().GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    // Starts at the object itself, so an object carrying a canvas gets that one, nested or root.
    for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

// Recursive up to the root canvas: one visit per ancestor, so a query costs the depth of the tree.
RectTransform::Layout RectTransform::ComputeLayout() const {
    // A root canvas's values are driven, its own scale and rotation too: it maps canvas units to
    // pixels about the screen's centre.
    if (Canvas* canvas = DrivingCanvas()) {
        Layout layout;
        float scale = canvas->ScaleFactor();
        Vector2 size = canvas->CanvasSize();
        Vector2 center = ScreenCenter();
        // The origin is the rectangle's centre whatever the pivot says, and the map below puts
        // that origin at the screen's centre.
        layout.rect = {size * -0.5f, size};
        layout.toScreen = {scale, 0.0f, 0.0f, scale, center.x, center.y};
        return layout;
    }
    RectTransform* parent = ParentRect();
    // Without a parent rectangle the default placement is empty, so the anchors add nothing and
    // the size is the size delta alone.
    return LayoutIn(parent ? parent->Place() : Placement{});
}

RectTransform::Layout RectTransform::LayoutIn(const Placement& parent) const {
    Layout layout;
    layout.parentToScreen = parent.toScreen;
    Rect p = parent.rect;
    // For a parent 1000 wide, anchors 0 and 0.5 and size delta -40 give a width of 500 - 40 = 460.
    Vector2 size = Vector2::Scale(mAnchorMax - mAnchorMin, p.Size()) + mSizeDelta;
    layout.rect = {Vector2::Scale(size, mPivot) * -1.0f, size};
    Vector2 anchorMin = p.Min() + Vector2::Scale(mAnchorMin, p.Size());
    Vector2 anchorMax = p.Min() + Vector2::Scale(mAnchorMax, p.Size());
    // In the same example, with the parent's minimum at -500, the anchors lie at -500 and 0; pivot
    // 0.5 puts the reference point at -250, and the anchored position is added to it.
    layout.pivotInParent = anchorMin + Vector2::Scale(anchorMax - anchorMin, mPivot) + mAnchoredPosition;

    // Only the rotation about z turns a rectangle in its plane; others are flattened onto it.
    Vector3 scale = LocalScale();
    // The scaled and rotated unit axes become the map's columns, and the pivot's place in the
    // parent its translation.
    Vector2 xAxis = Rotate(LocalRotation(), {scale.x, 0.0f});
    Vector2 yAxis = Rotate(LocalRotation(), {0.0f, scale.y});
    Affine2 toParent{xAxis.x, xAxis.y, yAxis.x, yAxis.y, layout.pivotInParent.x, layout.pivotInParent.y};
    // The order matters: a point goes to the parent's units first, then on to the screen.
    layout.toScreen = parent.toScreen * toParent;
    return layout;
}

RectTransform::Placement RectTransform::Place() const {
    Layout layout = ComputeLayout();
    return {layout.rect, layout.toScreen};
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    Layout layout = LayoutIn(parent);
    return {layout.rect, layout.toScreen};
}

Rect RectTransform::LocalRect() const { return ComputeLayout().rect; }

Vector2 RectTransform::PivotInParent() const { return ComputeLayout().pivotInParent; }

Vector2 RectTransform::LocalToScreen(Vector2 local) const { return ComputeLayout().toScreen.Apply(local); }

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    Affine2 inverse;
    if (!ComputeLayout().toScreen.Inverse(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Layout layout = ComputeLayout();
    Affine2 inverse;
    // Tested in local units, so a rotated rectangle is hit by its true shape rather than by its
    // screen bounds. A map that can't be inverted contains no point.
    return layout.toScreen.Inverse(inverse) && layout.rect.Contains(inverse.Apply(screen));
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
    Layout layout = ComputeLayout();
    const Rect& r = layout.rect;
    const Affine2& m = layout.toScreen;
    return {m.Apply({r.XMin(), r.YMin()}), m.Apply({r.XMin(), r.YMax()}), m.Apply({r.XMax(), r.YMax()}),
            m.Apply({r.XMax(), r.YMin()})};
}

Rect RectTransform::ScreenBounds() const {
    std::array<Vector2, 4> corners = WorldCorners();
    Vector2 lo = corners[0];
    Vector2 hi = corners[0];
    for (Vector2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo, hi - lo};
}

// The pivot is the origin of local units, so mapping zero gives its screen position.
Vector2 RectTransform::WorldPosition() const { return LocalToScreen({}); }

void RectTransform::SetWorldPosition(Vector2 screen) {
    // A root canvas ignores its anchored position, so there is nothing to move.
    if (DrivingCanvas()) return;
    Layout layout = ComputeLayout();
    Affine2 toParent;
    if (!layout.parentToScreen.Inverse(toParent)) return;
    // Works in the parent's units, where the anchored position is a plain offset: a pivot at 30
    // with anchored position 10, sent to 50, gets 10 + 20 = 30. Anchors and size stay as they are.
    mAnchoredPosition += toParent.Apply(screen) - layout.pivotInParent;
}

std::unique_ptr<Transform> MakeRectTransform(SceneObject& owner) { return std::make_unique<RectTransform>(owner); }

SceneObject* CreateUIObject(std::string name, SceneObject* parent) {
    return CreateUIObject(Engine::Current().GetWorld(), std::move(name), parent);
}

SceneObject* CreateUIObject(World& world, std::string name, SceneObject* parent) {
    return world.CreateObject(std::move(name), parent, &MakeRectTransform);
}

}  // namespace engine::ui
