#pragma once
// Projections onto lines and validity of vectors. Directions shorter than 0.00001 normalise to the
// zero vector, so a degenerate axis projects everything onto the origin (or onto pointOnLine).
#include "engine/core/Vector3.h"

namespace game {

class VectorExtensions {
public:
    // The projection of `point` onto the line through the origin along `axisDirection`.
    static engine::Vector3 NearestPointOnAxis(engine::Vector3 axisDirection, engine::Vector3 point,
                                              bool isNormalized = false);
    // The projection of `point` onto the line through `pointOnLine` along `lineDirection`.
    static engine::Vector3 NearestPointOnLine(engine::Vector3 lineDirection, engine::Vector3 point,
                                              engine::Vector3 pointOnLine, bool isNormalized = false);
    // No component is a NaN or an infinity.
    static bool IsValid(engine::Vector3 vector);
};

}  // namespace game
