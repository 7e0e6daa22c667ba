#include "engine/render/CubeMesh.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace engine::render {

namespace {

struct FaceFrame {
    Vector3 normal;
    Vector3 right;  // u grows along it, seen from outside
    Vector3 up;     // v grows along it
};

// The arena is left-handed (x right, y up, z away, as the camera shows it): seen from outside a face, `right`
// points to the viewer's right and `up` upwards, so right x up = -normal and quads (0,0) (1,0) (1,1) (0,1)
// run counter-clockwise on the screen.
constexpr FaceFrame kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // -z, the face the camera sees
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // +z
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // -x
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // +x
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // +y, up pointing away from the camera
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // -y
};

void PushQuadIndices(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

MeshVertex Vertex(Vector3 p, Vector3 n, float u, float v) { return {p.x, p.y, p.z, n.x, n.y, n.z, u, v}; }

}  // namespace

MeshData CubeMesh::RoundedCube(float radius, int bevelSegments) {
    const float r = Mathf::Clamp(radius, 0.0f, 0.49f);
    const int segments = bevelSegments < 1 ? 1 : bevelSegments;
    // Grid lines across a face: the bevel spaced by equal angles, then the flat middle, then the far bevel.
    std::vector<float> lines;
    for (int i = 0; i <= segments; ++i) {
        const float angle = static_cast<float>(i) / segments * Mathf::PI * 0.5f;
        lines.push_back(-0.5f + r - r * std::cos(angle));
    }
    for (int i = segments; i >= 0; --i) {
        const float angle = static_cast<float>(i) / segments * Mathf::PI * 0.5f;
        lines.push_back(0.5f - r + r * std::cos(angle));
    }
    const int n = static_cast<int>(lines.size());
    const float inner = 0.5f - r;

    MeshData mesh;
    for (const FaceFrame& face : kFaces) {
        const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                // A point on the unit cube's face, pulled onto the rounded surface: the nearest point of the
                // inner box plus the radius along the direction away from it.
                const Vector3 onCube = face.normal * 0.5f + face.right * lines[i] + face.up * lines[j];
                const Vector3 core{Mathf::Clamp(onCube.x, -inner, inner), Mathf::Clamp(onCube.y, -inner, inner),
                                   Mathf::Clamp(onCube.z, -inner, inner)};
                Vector3 normal = (onCube - core).Normalized();
                if (normal.SqrMagnitude() < 0.5f) normal = face.normal;
                const Vector3 position = r > 0.0f ? core + normal * r : onCube;
                mesh.vertices.push_back(Vertex(position, normal, lines[i] + 0.5f, lines[j] + 0.5f));
            }
        }
        for (int j = 0; j + 1 < n; ++j) {
            for (int i = 0; i + 1 < n; ++i) {
                const auto a = static_cast<std::uint16_t>(base + j * n + i);
                PushQuadIndices(mesh, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + n + 1),
                                static_cast<std::uint16_t>(a + n));
            }
        }
    }
    return mesh;
}

MeshData CubeMesh::Box() {
    MeshData mesh;
    for (const FaceFrame& face : kFaces) {
        const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float su = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
            const float sv = corner >= 2 ? 0.5f : -0.5f;
            const Vector3 p = face.normal * 0.5f + face.right * su + face.up * sv;
            mesh.vertices.push_back(Vertex(p, face.normal, su + 0.5f, sv + 0.5f));
        }
        PushQuadIndices(mesh, base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                        static_cast<std::uint16_t>(base + 3));
    }
    return mesh;
}

MeshData CubeMesh::Plane() {
    MeshData mesh;
    const FaceFrame& up = kFaces[4];
    for (int corner = 0; corner < 4; ++corner) {
        const float su = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
        const float sv = corner >= 2 ? 0.5f : -0.5f;
        const Vector3 p = up.right * su + up.up * sv;
        mesh.vertices.push_back(Vertex(p, up.normal, su + 0.5f, sv + 0.5f));
    }
    PushQuadIndices(mesh, 0, 1, 2, 3);
    return mesh;
}

}  // namespace engine::render
