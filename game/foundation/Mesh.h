#pragma once
// A triangle mesh as plain data: positions, normals and texture coordinates per vertex, and three
// vertex indices per triangle. A triangle (a, b, c) faces the side that cross(b - a, c - a) points
// to. Units are world units.
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace game {

struct Mesh {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<int> indices;
};

}  // namespace game
