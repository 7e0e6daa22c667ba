/*
 * Tests oriented boxes against each other, finds nearest points and computes world bounds by
 * projecting onto the boxes' axes. The constructor derives `axes` from the rotation once and the
 * functions read only `axes`, so a box whose rotation changes has to be constructed again.
 */
#include "engine/physics/BoxOverlap.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {
constexpr float kParallelEpsilon = 1.0e-6f;


float Component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

OrientedBox::OrientedBox(Vector3 center_, Quaternion rotation_, Vector3 halfExtents_)
    : center(center_), rotation(rotation_), halfExtents(halfExtents_) {
    axes[0] = rotation * Vector3::Right();
    axes[1] = rotation * Vector3::Up();
    axes[2] = rotation * Vector3::Forward();
}

bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    const Vector3* A = a.axes;
    const Vector3* B = b.axes;
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};

    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(A[i], B[j]);
            // When two edges are nearly parallel their cross product is close to zero, and so are
            // both sides of the edge test; the epsilon keeps rounding from showing a gap there.
            absR[i][j] = std::fabs(r[i][j]) + kParallelEpsilon;
        }
    }
    Vector3 d = b.center - a.center;
    // The centre offset in a's own axes; the tests below work in that frame.
    const float t[3] = {Vector3::Dot(d, A[0]), Vector3::Dot(d, A[1]), Vector3::Dot(d, A[2])};

    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // Strictly greater, so boxes that just touch are not separated.
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // Turns the offset from a's axes to b's axis j, using column j of r.
        float tb = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tb) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The offset along the cross product of A[i] and B[j], written out in a's frame.
            float tt = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (tt > ra + rb) return false;
        }
    }
    return true;
}

Vector3 ClosestPointOnBox(const OrientedBox& box, Vector3 point) {
    const Vector3* axes = box.axes;
    Vector3 d = point - box.center;
    Vector3 result = box.center;
    for (int i = 0; i < 3; ++i) {
        float e = Component(box.halfExtents, i);
        // With half extent 1, an offset of 3 becomes 1 and an offset of 0.4 stays, so a point
        // inside comes back as itself.
        float dist = std::clamp(Vector3::Dot(d, axes[i]), -e, e);
        result += axes[i] * dist;
    }
    return result;
}

void BoxBounds(const OrientedBox& box, Vector3& min, Vector3& max) {
    const Vector3* axes = box.axes;
    Vector3 extent;
    for (int i = 0; i < 3; ++i) {
        float e = Component(box.halfExtents, i);
        // Each axis adds its reach along x: half extents of 1 turned 45 degrees about z give 0.707
        // + 0.707 = 1.414.
        extent.x += std::fabs(axes[i].x) * e;
        extent.y += std::fabs(axes[i].y) * e;
        extent.z += std::fabs(axes[i].z) * e;
    }
    min = box.center - extent;
    max = box.center + extent;
}

}  // namespace engine::physics
