#pragma once
// What a pointer handler is told: where the pointer is and where it went down, and which objects the
// event system has picked for the press and the drag. Positions are screen pixels, origin bottom-left.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

struct PointerEventData {
    Vector2 position;
    // Motion since the previous pointer event.
    Vector2 delta;
    Vector2 pressPosition;
    // The top-most raycast target under the pointer when this event was raised (down and up only).
    Ref<SceneObject> currentRaycast;
    // The object that took the press (pointer-down handler, else click handler, found from the hit
    // upwards); it is told of the release. Cleared when a drag of another object begins.
    Ref<SceneObject> pointerPress;
    // The object hit at the press, handler or not.
    Ref<SceneObject> rawPointerPress;
    // The object that receives drag events (the nearest drag handler from the press hit upwards).
    Ref<SceneObject> pointerDrag;
    bool dragging = false;
    // Still a click if released over the press object: no drag of another object has begun.
    bool eligibleForClick = false;
};

}  // namespace engine::ui
