/*
 * Converts points between world space and screen pixels, and finds the main camera. Both
 * conversions go through camera space and coordinates running from -1 to 1 across the screen. They
 * use the same half-angle tangent and aspect, so they are inverses away from the camera plane.
 */
#include "engine/core/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    float aspect = w / h;
    // A point exactly on the camera plane has no projection; keep it finite.
    float depth = std::fabs(local.z) < 1.0e-6f ? 1.0e-6f : local.z;
    float ndcX = local.x / (depth * tanHalf * aspect);
    // At 60 degrees tanHalf is about 0.577: a point 10 ahead and 5.77 up gives 1, the top edge.
    float ndcY = local.y / (depth * tanHalf);
    // The returned z is the true signed depth, negative behind the camera.
    return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform& t = GetTransform();
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    float aspect = w / h;
    float ndcX = screen.x / w * 2.0f - 1.0f;
    float ndcY = screen.y / h * 2.0f - 1.0f;
    // Multiplying by screen.z undoes the perspective division; with z at 0 every pixel gives the
    // camera's own position.
    Vector3 local{ndcX * screen.z * tanHalf * aspect, ndcY * screen.z * tanHalf, screen.z};
    return t.Position() + t.Rotation() * local;
}

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Engine::Current().GetWorld().FindObjectsOfType<Camera>()) {
        if (c->GetSceneObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
