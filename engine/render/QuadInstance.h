#pragma once
// Flat textured quads (floor sprites, shadows, glyphs, particles) are drawn as instances of the unit plane
// (CubeMesh::Plane: x and z in -0.5..0.5, texture coordinates 0..1), through the same vertex layout and
// program as the overlay meshes, so that a software rasteriser compiles one vertex shader for all of them.
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/MeshVertex.h"

namespace engine::render {

// The quad with corners centre -/+ halfX -/+ halfZ; the texture rectangle runs from (u0, v0) at the
// centre - halfX - halfZ corner to (u1, v1) at the opposite one. `color` as the shader takes it (premultiplied
// for sprites and particles, straight for glyphs). Extra holds the rectangle: xy its origin, zw its size.
MeshInstance QuadInstance(Vector3 centre, Vector3 halfX, Vector3 halfZ, float u0, float v0, float u1, float v1,
                          Color color);

}  // namespace engine::render
