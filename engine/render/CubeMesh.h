#pragma once
// Meshes as indexed triangle lists, normals outwards, wound counter-clockwise on the screen when
// seen from outside through the arena's camera (left-handed: x right, y up, z away):
//   RoundedCube  edge 1 centred on the origin, edges and corners rounded with radius `radius`; each face
//                maps the texture once (u along the face's right, v along its up, as seen from outside)
//   Box          edge 1, flat faces, texture coordinates in world units of the unit box (for patterns)
//   Plane        a unit square in x-z facing +y
#include <cstdint>
#include <vector>

#include "engine/render/MeshVertex.h"

namespace engine::render {

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

class CubeMesh {
public:
    // `bevelSegments` quads around each rounded edge (1 or more).
    static MeshData RoundedCube(float radius, int bevelSegments);
    static MeshData Box();
    static MeshData Plane();
};

}  // namespace engine::render
