/*
 * Checks a rotation for finite components only; its length is not tested, so unnormalised
 * rotations pass.
 */
#include "game/foundation/QuaternionExtensions.h"

#include <cmath>

namespace game {

bool QuaternionExtensions::IsValid(engine::Quaternion rotation) {
    return std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
           std::isfinite(rotation.w);
}

}  // namespace game
