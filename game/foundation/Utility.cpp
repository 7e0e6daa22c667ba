#include "game/foundation/Utility.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/core/Camera.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/task/Awaitables.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

int SaturatingToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

float Utility::NormalizeFloat(float value, int fractNum) {
    const float scale = std::pow(10.0f, static_cast<float>(fractNum));
    // nearbyint rounds ties to even under the default rounding mode, which nothing in the game changes.
    return static_cast<float>(SaturatingToInt(std::nearbyint(value * scale))) / scale;
}

float Utility::AngleInDeg(Vector3 vec1, Vector3 vec2) {
    const float denominator = std::sqrt(vec1.SqrMagnitude() * vec2.SqrMagnitude());
    float angle = 0.0f;
    if (denominator >= 1.0e-15f) {
        const float cosine = engine::Mathf::Clamp(Vector3::Dot(vec1, vec2) / denominator, -1.0f, 1.0f);
        angle = std::acos(cosine) * engine::Mathf::Rad2Deg;
    }
    return Vector3::Dot(Vector3::Up(), Vector3::Cross(vec1, vec2)) >= 0.0f ? angle : -angle;
}

Vector3 Utility::WorldToScreenPointProjected(const engine::Camera& camera, Vector3 worldPos) {
    const engine::Transform& t = camera.GetTransform();
    const Vector3 forward = t.Forward();
    const Vector3 fromCamera = worldPos - t.Position();
    const float s = Vector3::Dot(forward, fromCamera);
    if (s <= 0.0f) worldPos = worldPos - forward * (1.01f * s);
    return camera.WorldToScreenPoint(worldPos);
}

engine::Task Utility::CRDelayFunction(float time, std::function<void()> callback) {
    co_await engine::WaitSeconds(time);
    if (callback) callback();
}

Mesh Utility::CreateCube(Vector3 size, bool /*save*/) {
    struct Face {
        Vector3 normal;
        Vector3 u;  // direction of growing texture u
        Vector3 v;  // direction of growing texture v; cross(u, v) == normal
    };
    static constexpr Face kFaces[] = {
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // bottom
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // left
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // front
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},  // back
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // right
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   // top
    };
    static constexpr Vector2 kUvs[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};

    const Vector3 half = size * 0.5f;
    Mesh mesh;
    mesh.vertices.reserve(24);
    mesh.normals.reserve(24);
    mesh.uvs.reserve(24);
    mesh.indices.reserve(36);
    for (const Face& face : kFaces) {
        const int first = static_cast<int>(mesh.vertices.size());
        for (const Vector2& uv : kUvs) {
            // Each axis term picks +half or -half along the one axis it runs on.
            const Vector3 corner = face.normal + face.u * (uv.x * 2.0f - 1.0f) + face.v * (uv.y * 2.0f - 1.0f);
            mesh.vertices.push_back(Vector3::Scale(corner, half));
            mesh.normals.push_back(face.normal);
            mesh.uvs.push_back(uv);
        }
        // With cross(u, v) == normal, (0, 1, 2) and (0, 2, 3) wind towards the normal.
        for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(first + i);
    }
    return mesh;
}

}  // namespace game
