#pragma once
// Vertex layouts the arena's meshes and batches share. Plain floats: positions in world or mesh units,
// texture coordinates in texture widths, colours 0..1 (premultiplied by alpha in sprite batches).
namespace engine::render {

// Lit meshes: position, normal, texture coordinate.
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

// Textured, tinted quads (floor sprites, shadows, particles, glyphs): position, texture coordinate, colour.
struct SpriteVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// Per instance of an instanced mesh: model matrix (column-major), colour, extra (xy: texture offset).
struct MeshInstance {
    float model[16];
    float color[4];
    float extra[4];
};

}  // namespace engine::render
