#pragma once
// A perspective camera looking along its transform's +z. Screen points are pixels with the origin at
// the bottom-left; their z is the distance in front of the camera along its forward axis.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class Camera : public Component {
public:
    // Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // The camera tagged "MainCamera" among active objects, or the first active camera; may be null.
    static Camera* Main();
};

}  // namespace engine
