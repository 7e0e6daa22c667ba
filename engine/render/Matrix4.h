#pragma once
// A 4 x 4 float matrix, column-major as GL takes it (m[column * 4 + row]). For the renderer's own
// transforms: object to world from position, rotation and scale, and the camera's view-projection.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::render {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    // Scale, then rotate, then translate.
    static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // The camera at `position` with `rotation` looking along its +z, +x to the right of the screen and +y up,
    // as Camera::WorldToScreenPoint maps points: GL clip space with w = distance along the view axis.
    // `fieldOfView` is vertical, degrees; clip distances are world units.
    static Matrix4 ViewProjection(Vector3 position, Quaternion rotation, float fieldOfView, float aspect,
                                  float nearClip, float farClip);

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 TransformPoint(Vector3 p) const;
    // Rotation and scale only.
    Vector3 TransformVector(Vector3 v) const;
    Vector3 Column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
};

}  // namespace engine::render
