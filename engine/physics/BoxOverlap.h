#pragma once
// Exact tests on oriented boxes, used for trigger contacts and box queries. Touching counts as
// overlapping, so a cube resting against another is "inside" its slightly larger trigger.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::physics {

struct OrientedBox {
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;
};

// Separating-axis test over the 15 axes of two boxes.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b);
// The box's point nearest to `point`: clamped in the box's own axes, exact at edges and corners.
Vector3 ClosestPointOnBox(const OrientedBox& box, Vector3 point);
// The world-aligned bounds of the box.
void BoxBounds(const OrientedBox& box, Vector3& min, Vector3& max);

}  // namespace engine::physics
