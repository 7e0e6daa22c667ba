/*
 * Uploads one mesh and draws many copies of it with a single call. Create records the attribute
 * layout and buffer bindings in a vertex array, so Draw only has to bind that array, refill the
 * instance buffer and issue the call. Create must run before the first Draw, and the caller binds
 * the program.
 */
#include "engine/render/InstancedMesh.h"

// The browser's WebGL2 is GLES 3.0 as emscripten declares it; elsewhere libepoxy loads the entry points.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstdint>

#include "engine/render/GlDevice.h"

namespace engine::render {

void InstancedMesh::Create(GlDevice& device, const MeshData& data) {
    mVertexArray = device.CreateVertexArray();
    glBindVertexArray(mVertexArray);
    // An attribute pointer captures the array buffer bound when it is set, so this relies on
    // CreateVertexBuffer leaving its buffer bound. Locations 0 to 2 must be set before the
    // instance buffer is made.
    mVertices = device.CreateVertexBuffer(data.vertices.size() * sizeof(MeshVertex), data.vertices.data(),
                                          BufferUsage::Static);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, u)));
    // The index buffer binding is part of the vertex array's state, hence its creation while that
    // array is bound.
    mIndices = device.CreateIndexBuffer(data.indices.size() * sizeof(std::uint16_t), data.indices.data(),
                                        BufferUsage::Static);
    mIndexCount = static_cast<int>(data.indices.size());

    // Starts with room for 16 instances and no contents; Draw fills it.
    mInstances = device.CreateVertexBuffer(sizeof(MeshInstance) * 16, nullptr, BufferUsage::Stream);
    const auto instanceStride = static_cast<GLsizei>(sizeof(MeshInstance));
    // A matrix attribute takes one location per column: column 2 goes to location 5, 32 bytes into
    // the model. Divisor 1 advances it once per instance, not per vertex.
    for (int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              reinterpret_cast<const void*>(offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
        glVertexAttribDivisor(3 + column, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<const void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<const void*>(offsetof(MeshInstance, extra)));
    glVertexAttribDivisor(8, 1);
    glBindVertexArray(0);
}

void InstancedMesh::Release() {
    GlDevice::DeleteVertexArray(mVertexArray);
    GlDevice::DeleteBuffer(mVertices);
    GlDevice::DeleteBuffer(mIndices);
    GlDevice::DeleteBuffer(mInstances);
}

void InstancedMesh::Draw(GlDevice& device, const std::vector<MeshInstance>& instances) {
    Draw(device, instances.data(), static_cast<int>(instances.size()));
}

void InstancedMesh::Draw(GlDevice& device, const MeshInstance* instances, int count) {
    // Returns before touching any GL state.
    if (count <= 0) return;
    glBindVertexArray(mVertexArray);
    device.UpdateVertexBuffer(mInstances, static_cast<std::size_t>(count) * sizeof(MeshInstance), instances,
                              BufferUsage::Stream);
    device.DrawIndexedTriangles(mIndexCount, IndexType::U16, 0, count);
}

}  // namespace engine::render
