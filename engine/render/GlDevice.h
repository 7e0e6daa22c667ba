#pragma once
// The GL context the renderer draws with, and the helpers every pass shares: shader programs that compile
// as GLSL 3.30 core and as GLSL ES 3.00 from one source, buffers, textures, and the frame's draw-call count.
// GL names are plain unsigned ints here so that no GL header leaks out of engine/render's .cpp files; a pass
// that needs more of GL includes <epoxy/gl.h> in its own .cpp.
//
// Shader sources are written without a #version line: CreateProgram puts the profile's header first
// (ShaderHeader), which for GLES also sets default precisions (highp float and int, mediump samplers);
// CreateStageProgram the header of the separate-stage version. Vertex inputs use layout(location = N); stages
// match by name; the fragment output is declared by the source ("out vec4 fragColor;").
//
// Main thread only, with the context current. Every Draw* call counts one draw call for the frame
// statistics; a pass that calls GL's draw functions itself must count them with CountDrawCall.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace engine::render {

enum class GlProfile { Gl33Core, Gles30 };

enum class TextureFormat { Rgba8, R8 };
// LinearMipmap (RGBA8 only) builds the mip chain on upload (and again on every UpdateTexture, which then takes
// the whole image).
enum class TextureFilter { Nearest, Linear, LinearMipmap };
enum class TextureWrap { Clamp, Repeat };
enum class BufferUsage { Static, Dynamic, Stream };
enum class IndexType { U16, U32 };

class GlDevice {
public:
    explicit GlDevice(GlProfile profile);
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    GlProfile Profile() const { return mProfile; }
    bool IsGles() const { return mProfile == GlProfile::Gles30; }
    // "#version 330 core" or "#version 300 es" with default precisions, ending in a newline.
    std::string ShaderHeader() const;

    // A linked program from the two stage bodies (no #version line). 0 on failure, with the compiler's or
    // linker's log written under `label`.
    unsigned CreateProgram(std::string_view label, std::string_view vertexBody, std::string_view fragmentBody) const;
    // Whether the context links one stage alone into a program that pipelines combine (separate shader
    // objects: OpenGL 4.1 or ARB_separate_shader_objects, GLES 3.1), and AllowSeparateStages has not turned
    // them off (to draw the way a context without them does).
    bool SeparateStages() const;
    void AllowSeparateStages(bool allow) { mAllowSeparateStages = allow; }
    // A separable program of one stage from its body (no #version line), for SeparateStages contexts: the
    // header there is "#version 330 core" with the extension, "#version 410 core", or "#version 310 es" with
    // the same precisions. 0 on failure, with the log written under `label`.
    unsigned CreateStageProgram(std::string_view label, bool vertexStage, std::string_view body) const;
    // -1 when the program has no such active uniform.
    static int UniformLocation(unsigned program, const char* name);

    // A 2D texture of width x height texels, rows bottom first as GL takes them; `pixels` may be null
    // (contents undefined until UpdateTexture). R8 samples as (r, 0, 0, 1).
    unsigned CreateTexture(int width, int height, TextureFormat format, const void* pixels, TextureFilter filter,
                           TextureWrap wrap) const;
    // A mipmapped RGBA8 texture from a whole chain made elsewhere: each level half the one before (rounded
    // down, at least 1), down to 1 x 1.
    unsigned CreateTexture(const std::vector<Image>& levels, TextureWrap wrap) const;
    void UpdateTexture(unsigned texture, int x, int y, int width, int height, TextureFormat format,
                       const void* pixels) const;

    // An array buffer (vertex or instance data), or an element buffer for indices.
    unsigned CreateVertexBuffer(std::size_t bytes, const void* data, BufferUsage usage) const;
    unsigned CreateIndexBuffer(std::size_t bytes, const void* data, BufferUsage usage) const;
    // Replaces the whole contents of an array buffer (orphaning the old storage), growing it as needed.
    void UpdateVertexBuffer(unsigned buffer, std::size_t bytes, const void* data, BufferUsage usage) const;
    unsigned CreateVertexArray() const;

    // Delete and zero the name; 0 is ignored.
    static void DeleteProgram(unsigned& program);
    static void DeleteTexture(unsigned& texture);
    static void DeleteBuffer(unsigned& buffer);
    static void DeleteVertexArray(unsigned& vertexArray);

    // Triangles from the bound vertex array. Each call counts one draw call.
    void DrawTriangles(int firstVertex, int vertexCount, int instanceCount = 1);
    void DrawIndexedTriangles(int indexCount, IndexType type, std::size_t byteOffset = 0, int instanceCount = 1);

    // The window's framebuffer (0), width x height from its bottom-left corner, as an image with rows top first
    // and alpha 255. Read it before the swap: afterwards the back buffer is undefined.
    static Image ReadWindowPixels(int width, int height);
    // Waits until every command sent so far has been carried out (for timing a frame, not for drawing one).
    static void Finish();

    void CountDrawCall() { ++mDrawCalls; }
    int DrawCalls() const { return mDrawCalls; }
    void ResetDrawCalls() { mDrawCalls = 0; }

private:
    std::string StageHeader() const;

    GlProfile mProfile;
    bool mAllowSeparateStages = true;
    int mDrawCalls = 0;
};

}  // namespace engine::render
