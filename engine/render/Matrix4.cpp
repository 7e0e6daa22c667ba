/*
 * Builds the renderer's transforms and applies them to points and directions. Matrices act on
 * column vectors, so in a product the right-hand one applies first, and translation sits in m[12]
 * to m[14].
 */
#include "engine/render/Matrix4.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine::render {

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Each column is where a scaled local axis ends up after rotation, which saves a full matrix
    // product.
    const Vector3 x = rotation * Vector3{scale.x, 0.0f, 0.0f};
    const Vector3 y = rotation * Vector3{0.0f, scale.y, 0.0f};
    const Vector3 z = rotation * Vector3{0.0f, 0.0f, scale.z};
    Matrix4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0.0f;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0.0f;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0.0f;
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z, r.m[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::ViewProjection(Vector3 position, Quaternion rotation, float fieldOfView, float aspect,
                                float nearClip, float farClip) {
    // View: camera-local coordinates, local = R^-1 (p - position).
    const Quaternion inverse = rotation.Inverse();
    const Vector3 ax = inverse * Vector3::Right();
    const Vector3 ay = inverse * Vector3::Up();
    const Vector3 az = inverse * Vector3::Forward();
    // Moving the world by -position has to be expressed in camera axes. An unrotated camera at z =
    // -10 gives t.z = 10, so the world origin lies 10 ahead.
    const Vector3 t = inverse * (-position);
    Matrix4 view;
    view.m[0] = ax.x, view.m[1] = ax.y, view.m[2] = ax.z;
    view.m[4] = ay.x, view.m[5] = ay.y, view.m[6] = ay.z;
    view.m[8] = az.x, view.m[9] = az.y, view.m[10] = az.z;
    view.m[12] = t.x, view.m[13] = t.y, view.m[14] = t.z;

    // Projection with w = local z (the camera looks along +z), depth -1 at the near plane, 1 at the far.
    const float f = 1.0f / std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Matrix4 projection;
    // For 60 degrees f is about 1.732; an aspect of 2 halves the x factor to 0.866.
    projection.m[0] = f / aspect;
    projection.m[5] = f;
    // With near 1 and far 3 this is 2 and m[14] is -3: z = 1 gives (2 - 3) / 1 = -1, z = 3 gives
    // (6 - 3) / 3 = 1. Near and far must differ.
    projection.m[10] = (farClip + nearClip) / (farClip - nearClip);
    projection.m[11] = 1.0f;
    projection.m[14] = -2.0f * farClip * nearClip / (farClip - nearClip);
    // The matrix starts as identity; a leftover 1 here would make w one more than the view
    // distance.
    projection.m[15] = 0.0f;
    return projection * view;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

// Ignores the bottom row and does not divide by w, so it suits TRS matrices, not a
// view-projection.
Vector3 Matrix4::TransformPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4::TransformVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

}  // namespace engine::render
