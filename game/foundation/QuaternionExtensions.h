#pragma once
// Validity of rotations.
#include "engine/core/Quaternion.h"

namespace game {

class QuaternionExtensions {
public:
    // No component is a NaN or an infinity.
    static bool IsValid(engine::Quaternion rotation);
};

}  // namespace game
