#pragma once
// Vertex layouts the arena's meshes and quads share. Plain floats: positions in world or mesh units,
// texture coordinates in texture widths, colours 0..1 (premultiplied by alpha for sprites and particles).
namespace engine::render {

// Lit meshes: position, normal, texture coordinate.
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

// Per instance of an instanced mesh: model matrix (column-major), colour, extra (what the program reads there:
// a texture offset, a texture rectangle, the sky mark).
struct MeshInstance {
    float model[16];
    float color[4];
    float extra[4];
};

}  // namespace engine::render
