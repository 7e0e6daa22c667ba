#pragma once
// A mesh drawn many times in one call: its vertices and indices (MeshVertex, 16-bit indices) in static
// buffers, and a stream buffer of per-instance data (MeshInstance) refilled every draw. Attribute locations:
// 0 position, 1 normal, 2 texture coordinate, 3-6 the model matrix's columns, 7 colour, 8 extra.
// GL context current; Release before the context goes.
#include <cstddef>
#include <vector>

#include "engine/render/CubeMesh.h"
#include "engine/render/MeshVertex.h"

namespace engine::render {

class GlDevice;

class InstancedMesh {
public:
    void Create(GlDevice& device, const MeshData& data);
    void Release();
    // Uploads `instances` and draws them all with the bound program: one draw call (none when empty).
    void Draw(GlDevice& device, const std::vector<MeshInstance>& instances);
    void Draw(GlDevice& device, const MeshInstance* instances, int count);

private:
    unsigned mVertexArray = 0;
    unsigned mVertices = 0;
    unsigned mIndices = 0;
    unsigned mInstances = 0;
    int mIndexCount = 0;
};

}  // namespace engine::render
