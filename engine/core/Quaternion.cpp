/*
 * Builds rotations from angles, combines and blends them, and turns them back into Euler angles.
 * AxisRotation makes the single-axis quaternions that FromEuler multiplies together, and Euler
 * reads angles from entries of the matching rotation matrix. Rotating a vector and reading angles
 * both assume unit length, which the operators do not restore; Normalized does.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
Quaternion AxisRotation(float degrees, float ax, float ay, float az) {
    // A quaternion holds half the angle: 90 degrees about y gives y = sin(45) = 0.707 and w =
    // 0.707. The axis must have unit length.
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (d < 0.0f) d += 360.0f;
    // fmod can round a tiny negative up to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Quaternion Quaternion::FromEuler(Vector3 degrees) {
    // Applied to a vector: z first, then x, then y.
    return AxisRotation(degrees.y, 0, 1, 0) * AxisRotation(degrees.x, 1, 0, 0) * AxisRotation(degrees.z, 0, 0, 1);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    return AxisRotation(degrees, n.x, n.y, n.z);
}

Vector3 Quaternion::Euler() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float m12 = 2.0f * (y * z - w * x);  // -sin(x)
    // Rounding can push the value just past 1, where asin returns NaN.
    float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey;
    float ez;
    if (std::fabs(sinX) < 0.99999f) {
        float m02 = 2.0f * (x * z + w * y);
        float m22 = 1.0f - 2.0f * (x * x + y * y);
        float m10 = 2.0f * (x * y + w * z);
        float m11 = 1.0f - 2.0f * (x * x + z * z);
        // Both arguments carry the factor cos(x), which is positive here and cancels out.
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: fold all of the remaining turn into y.
        float m01 = 2.0f * (x * y - w * z);
        float m00 = 1.0f - 2.0f * (y * y + z * z);
        ey = std::atan2(-m01 * sinX, m00);
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1.0e-8f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter way round.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Below about 1.8 degrees sin(theta) nears zero and the division below loses precision, so
    // blend linearly and renormalise.
    if (cosTheta > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(cosTheta);
    float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

}  // namespace engine
