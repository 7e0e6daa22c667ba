#pragma once
// The transform of a UI object: a rectangle placed inside its parent's rectangle by anchors, a pivot,
// an anchored position and a size delta, in canvas units (reference pixels of the 1080 x 1920
// portrait layout). Local scale and the rotation about z come from Transform.
//
// Layout is computed on read from the values up the tree (one walk to the canvas per query), so a
// change anywhere shows at once. The
// rectangle of a root canvas is driven: it spans the screen in canvas units, centred, whatever its own
// values say. Screen points are pixels, origin bottom-left, as Input reports them; the world space of
// an overlay canvas is the screen, so "world" positions here are screen pixels too.
//
// Transform's position accessors (LocalPosition, Position, SetPosition) are not part of the UI layout:
// move UI objects through the anchored position or SetWorldPosition. Reparenting keeps the anchored
// position (set it after SetParent); with worldPositionStays only rotation and scale are kept.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::ui {

class Canvas;

class RectTransform : public Transform {
public:
    explicit RectTransform(SceneObject& owner) : Transform(owner) {}

    // The RectTransform of an object, or null when it was made without one.
    static RectTransform* Of(const SceneObject& object);

    // 0..1 of the parent's rectangle. Equal min and max pin the pivot to a point; different ones
    // stretch the rectangle with the parent.
    Vector2 AnchorMin() const { return mAnchorMin; }
    void SetAnchorMin(Vector2 v) { mAnchorMin = v; }
    Vector2 AnchorMax() const { return mAnchorMax; }
    void SetAnchorMax(Vector2 v) { mAnchorMax = v; }
    // 0..1 of this rectangle: the point the anchored position places, and the centre of scale and
    // rotation.
    Vector2 Pivot() const { return mPivot; }
    void SetPivot(Vector2 v) { mPivot = v; }
    // The pivot's offset from the anchor reference point (the anchors' box interpolated at the pivot).
    Vector2 AnchoredPosition() const { return mAnchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { mAnchoredPosition = v; }
    // The size beyond the anchors' box: the whole size for point anchors, the margin for stretched ones.
    Vector2 SizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(Vector2 v) { mSizeDelta = v; }
    // The lower-left and upper-right corners' offsets from their anchors; setting one keeps the other.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    // This object's rectangle in its own units, the pivot at the origin.
    Rect LocalRect() const;
    // The pivot's position in the parent's local units (the parent's pivot at the origin).
    Vector2 PivotInParent() const;

    // Where the rectangle is on screen: its local rectangle and the map from its local units to
    // screen pixels, through every parent and the canvas scale.
    struct Placement {
        Rect rect;
        Affine2 toScreen;
    };
    Placement Place() const;
    // The same from the parent's placement, without walking up: for passes over a whole tree (drawing,
    // hit-testing). `parent` is the parent RectTransform's placement, or a default Placement when the
    // parent is not a UI object. Not for root canvases (use Place).
    Placement PlaceIn(const Placement& parent) const;
    // A point of this rectangle's local space to screen pixels, and back. The way back fails (returns
    // false) when a scale on the way is zero.
    Vector2 LocalToScreen(Vector2 local) const;
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> WorldCorners() const;
    // The smallest screen rectangle holding the corners, in pixels.
    Rect ScreenBounds() const;

    // The pivot in screen pixels. Setting it moves the anchored position so the pivot lands there.
    Vector2 WorldPosition() const;
    void SetWorldPosition(Vector2 screen);

    // The canvas this object is drawn on: the nearest Canvas on it or above it.
    Canvas* GetCanvas() const;

private:
    struct Layout {
        Rect rect;  // local
        Vector2 pivotInParent;
        Affine2 toScreen;  // local units to screen pixels
        Affine2 parentToScreen;
    };
    Layout ComputeLayout() const;
    Layout LayoutIn(const Placement& parent) const;
    RectTransform* ParentRect() const;
    // The root canvas on this object, whose rectangle the screen drives; null otherwise.
    Canvas* DrivingCanvas() const;

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mAnchoredPosition;
    Vector2 mSizeDelta{100.0f, 100.0f};
};

// The transform factory for World::CreateObject that makes UI objects.
std::unique_ptr<Transform> MakeRectTransform(SceneObject& owner);

// A new UI object (with a RectTransform) under `parent`, in the current engine's world or in `world`.
SceneObject* CreateUIObject(std::string name, SceneObject* parent = nullptr);
SceneObject* CreateUIObject(World& world, std::string name, SceneObject* parent = nullptr);

}  // namespace engine::ui
