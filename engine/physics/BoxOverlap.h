#pragma once
// Exact tests on oriented boxes, used for trigger contacts and box queries. Touching counts as
// overlapping, so a cube resting against another is "inside" its slightly larger trigger.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::physics {

struct OrientedBox {
    OrientedBox() = default;
    OrientedBox(Vector3 center_, Quaternion rotation_, Vector3 halfExtents_);

    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;
    // The box's own x, y and z axes in world space, worked out once when the box is made: the pair
    // tests of a step use each box many times.
    Vector3 axes[3];
};

// Separating-axis test over the 15 axes of two boxes.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b);
// The box's point nearest to `point`: clamped in the box's own axes, exact at edges and corners.
Vector3 ClosestPointOnBox(const OrientedBox& box, Vector3 point);
// The world-aligned bounds of the box.
void BoxBounds(const OrientedBox& box, Vector3& min, Vector3& max);

}  // namespace engine::physics
