/*
 * Projects points with a dot product along a unit direction and checks vectors for finite
 * components.
 */
#include "game/foundation/VectorExtensions.h"

#include <cmath>

namespace game {

using engine::Vector3;

Vector3 VectorExtensions::NearestPointOnAxis(Vector3 axisDirection, Vector3 point, bool isNormalized) {
    // With isNormalized true the length must already be 1: direction (2, 0, 0) and point (3, 0, 0)
    // would give (12, 0, 0).
    const Vector3 d = isNormalized ? axisDirection : axisDirection.Normalized();
    return d * Vector3::Dot(d, point);
}

Vector3 VectorExtensions::NearestPointOnLine(Vector3 lineDirection, Vector3 point, Vector3 pointOnLine,
                                             bool isNormalized) {
    const Vector3 d = isNormalized ? lineDirection : lineDirection.Normalized();
    return pointOnLine + d * Vector3::Dot(d, point - pointOnLine);
}

bool VectorExtensions::IsValid(Vector3 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

}  // namespace game
