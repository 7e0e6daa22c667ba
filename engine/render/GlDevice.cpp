/*
 * Turns shader bodies, pixel data and vertex data into GL objects, hands back their plain names,
 * and draws from them while counting draw calls. A program body gets its version header first, is
 * compiled per stage and linked, and any failure ends in a log line and the name 0. Texture
 * uploads come in two kinds: a single level in either format, or a full RGBA8 mip chain, and the
 * minification filter stored on the texture tells later updates which kind it is. Creating or
 * updating a texture or buffer leaves it bound, so callers must not count on earlier bindings
 * surviving.
 */
#include "engine/render/GlDevice.h"

// The browser's WebGL2 is GLES 3.0 as emscripten declares it; elsewhere libepoxy loads the entry points.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/MipChain.h"

namespace engine::render {

namespace {

// The leading space lets the result follow a label directly: "sky" becomes "sky vertex" in the
// error line. Whatever is not the vertex stage is named fragment.
std::string StageName(GLenum stage) {
    return stage == GL_VERTEX_SHADER ? " vertex" : " fragment";
}

// The info log of a program that did not link, for the error line.
std::string ProgramLog(GLuint program) {
    // GL counts the terminating null in this length and reports 0 when there is no log. The buffer
    // therefore holds at least one byte, and returning through c_str() cuts the text at the first
    // null, which gives an empty string for an empty log.
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<std::size_t>(logLength > 1 ? logLength : 1), '\0');
    glGetProgramInfoLog(program, logLength, nullptr, log.data());
    return log.c_str();
}

unsigned CompileStage(GLenum stage, std::string_view label, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<std::size_t>(logLength > 1 ? logLength : 1), '\0');
    glGetShaderInfoLog(shader, logLength, nullptr, log.data());
    Log::Error("[Renderer] " + std::string(label) + StageName(stage) + " shader does not compile: " + log.c_str());
    glDeleteShader(shader);
    return 0;
}

GLenum Usage(BufferUsage usage) {
    switch (usage) {
        case BufferUsage::Static: return GL_STATIC_DRAW;
        case BufferUsage::Dynamic: return GL_DYNAMIC_DRAW;
        case BufferUsage::Stream: return GL_STREAM_DRAW;
    }
    // Reached only by a value outside the enum, since the switch returns for each named usage.
    return GL_STATIC_DRAW;
}

// The two results have to be used as a pair: R8 reads one byte per texel from the caller's pixels,
// RGBA8 reads four.
void Formats(TextureFormat format, GLint& internal, GLenum& layout) {
    if (format == TextureFormat::R8) {
        internal = GL_R8;
        layout = GL_RED;
    } else {
        internal = GL_RGBA8;
        layout = GL_RGBA;
    }
}

// Fills the bound texture, with the position in the vector as the GL level. glTexImage2D defines
// each level's storage anew, so this serves both a new texture and the replacement of an old one.
void UploadLevels(const std::vector<Image>& levels) {
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const Image& image = levels[level];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.rgba.data());
    }
}

// A new texture name, bound, with tightly packed rows for uploads.
GLuint NewBoundTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default alignment of 4 would misread narrow R8 rows: a row of 5 texels is 5 bytes, but
    // GL would step 8 bytes to the next one.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return texture;
}

// Filtering and wrapping of the bound texture.
void SetSampling(TextureFilter filter, TextureWrap wrap) {
    const GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    // Magnification has no mipmapped mode, so LinearMipmap falls back to plain linear here and
    // differs only in the minification filter.
    const GLint mag = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint min = filter == TextureFilter::LinearMipmap ? GL_LINEAR_MIPMAP_LINEAR : mag;
    // Both filters are set because GL's default minification filter expects mipmaps, and a texture
    // with only level 0 would be incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

// The chain of an RGBA8 image given as GL takes it.
std::vector<Image> ChainOf(int width, int height, const void* pixels) {
    Image base;
    base.width = width;
    base.height = height;
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    // Reads width x height x 4 bytes, so the pixels must not be null; a 2 x 2 image takes 16. The
    // cast comes first so that the product is computed in size_t rather than int.
    base.rgba.assign(bytes, bytes + static_cast<std::size_t>(width) * height * 4);
    return MipChain(std::move(base));
}

}  // namespace

GlDevice::GlDevice(GlProfile profile) : mProfile(profile) {}

// GLES has no default float precision in fragment shaders.
constexpr const char* kGlesPrecisions =
    "precision highp float;\nprecision highp int;\nprecision mediump sampler2D;\nprecision mediump sampler2DArray;\n";

std::string GlDevice::ShaderHeader() const {
    if (IsGles()) return std::string("#version 300 es\n") + kGlesPrecisions;
    return "#version 330 core\n";
}

unsigned GlDevice::CreateProgram(std::string_view label, std::string_view vertexBody,
                                 std::string_view fragmentBody) const {
    const std::string header = ShaderHeader();
    unsigned vs = CompileStage(GL_VERTEX_SHADER, label, header + std::string(vertexBody));
    unsigned fs = CompileStage(GL_FRAGMENT_SHADER, label, header + std::string(fragmentBody));
    // Both stages are compiled before this check, so one run logs the errors of both.
    // glDeleteShader ignores 0, so the stage that failed needs no test of its own.
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away with the program, so the caller
    // has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    Log::Error("[Renderer] " + std::string(label) + " program does not link: " + ProgramLog(program));
    glDeleteProgram(program);
    return 0;
}

#ifdef __EMSCRIPTEN__
// WebGL2 stops at GLES 3.0: every program links its own vertex stage.
bool GlDevice::SeparateStages() const { return false; }

std::string GlDevice::StageHeader() const { return std::string("#version 310 es\n") + kGlesPrecisions; }
#else
bool GlDevice::SeparateStages() const {
    // The switch set by AllowSeparateStages wins over what the context offers. epoxy gives the
    // version as major times ten plus minor, so 31 is 3.1 and 41 is 4.1.
    if (!mAllowSeparateStages) return false;
    if (IsGles()) return epoxy_gl_version() >= 31;
    return epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_separate_shader_objects");
}

std::string GlDevice::StageHeader() const {
    if (IsGles()) return std::string("#version 310 es\n") + kGlesPrecisions;
    // The extension is asked for first, so a 4.1 context that also lists it still gets the 3.30
    // header; 4.10 is used only where the extension is not listed.
    if (epoxy_has_gl_extension("GL_ARB_separate_shader_objects")) {
        return "#version 330 core\n#extension GL_ARB_separate_shader_objects : require\n";
    }
    return "#version 410 core\n";
}
#endif

unsigned GlDevice::CreateStageProgram(std::string_view label, bool vertexStage, std::string_view body) const {
    const GLenum stage = vertexStage ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    const std::string source = StageHeader() + std::string(body);
    const char* text = source.c_str();
    // Compiles and links in one call. A compile error shows up as a failed link with its message
    // in the program's log, while 0 means no program was made and there is no log to read.
    GLuint program = glCreateShaderProgramv(stage, 1, &text);
    GLint ok = GL_FALSE;
    if (program != 0) glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    Log::Error("[Renderer] " + std::string(label) + StageName(stage) + " stage does not compile: " +
               (program != 0 ? ProgramLog(program) : std::string("no program")));
    if (program != 0) glDeleteProgram(program);
    return 0;
}

int GlDevice::UniformLocation(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

unsigned GlDevice::CreateTexture(int width, int height, TextureFormat format, const void* pixels,
                                 TextureFilter filter, TextureWrap wrap) const {
    // With null pixels there is nothing to build a chain from, so a LinearMipmap texture takes the
    // path below with level 0 alone. It keeps the mipmapped filter, and the first UpdateTexture
    // then supplies the whole chain.
    if (filter == TextureFilter::LinearMipmap && pixels != nullptr) {
        TV_ASSERT(format == TextureFormat::Rgba8, "mipmapped textures are RGBA8");
        return CreateTexture(ChainOf(width, height, pixels), wrap);
    }
    const GLuint texture = NewBoundTexture();
    GLint internal = GL_RGBA8;
    GLenum layout = GL_RGBA;
    Formats(format, internal, layout);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, layout, GL_UNSIGNED_BYTE, pixels);
    SetSampling(filter, wrap);
    return texture;
}

unsigned GlDevice::CreateTexture(const std::vector<Image>& levels, TextureWrap wrap) const {
    // Returns before a texture name is made, so an empty chain gives 0, which DeleteTexture
    // ignores.
    if (levels.empty()) return 0;
    const GLuint texture = NewBoundTexture();
    UploadLevels(levels);
    SetSampling(TextureFilter::LinearMipmap, wrap);
    return texture;
}

void GlDevice::UpdateTexture(unsigned texture, int x, int y, int width, int height, TextureFormat format,
                             const void* pixels) const {
    GLint internal = GL_RGBA8;
    GLenum layout = GL_RGBA;
    Formats(format, internal, layout);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    // Only SetSampling with LinearMipmap sets this filter, so it marks a mipmapped texture without
    // the device keeping a record. Changing a texture's minification filter elsewhere would send
    // its updates down the wrong branch.
    if (minFilter == GL_LINEAR_MIPMAP_LINEAR) {
        TV_ASSERT(x == 0 && y == 0, "a mipmapped texture is replaced whole: pass the full image from (0, 0)");
        TV_ASSERT(format == TextureFormat::Rgba8, "mipmapped textures are RGBA8");
        UploadLevels(ChainOf(width, height, pixels));
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, layout, GL_UNSIGNED_BYTE, pixels);
    }
}

unsigned GlDevice::CreateVertexBuffer(std::size_t bytes, const void* data, BufferUsage usage) const {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, Usage(usage));
    return buffer;
}

unsigned GlDevice::CreateIndexBuffer(std::size_t bytes, const void* data, BufferUsage usage) const {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // The element buffer binding belongs to the bound vertex array, so the new buffer becomes the
    // index buffer of whichever array is bound at this moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, Usage(usage));
    return buffer;
}

void GlDevice::UpdateVertexBuffer(unsigned buffer, std::size_t bytes, const void* data, BufferUsage usage) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, Usage(usage));
}

// Only reserves the name: unlike the texture and buffer creators, it binds nothing, so the caller
// binds the array before describing its inputs.
unsigned GlDevice::CreateVertexArray() const {
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    return vertexArray;
}

// The name is taken by reference so the owner's copy becomes 0. GL may hand a freed name out
// again, and a stale copy could then delete someone else's object.
void GlDevice::DeleteProgram(unsigned& program) {
    if (program != 0) glDeleteProgram(program);
    program = 0;
}

void GlDevice::DeleteTexture(unsigned& texture) {
    if (texture != 0) glDeleteTextures(1, &texture);
    texture = 0;
}

void GlDevice::DeleteBuffer(unsigned& buffer) {
    if (buffer != 0) glDeleteBuffers(1, &buffer);
    buffer = 0;
}

void GlDevice::DeleteVertexArray(unsigned& vertexArray) {
    if (vertexArray != 0) glDeleteVertexArrays(1, &vertexArray);
    vertexArray = 0;
}

void GlDevice::Finish() { glFinish(); }

Image GlDevice::ReadWindowPixels(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(stride * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Makes GL pack rows exactly stride bytes apart, as the copy below assumes, whatever alignment
    // was set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first, so rows are copied in reverse: with a height of 3,
        // output row 0 comes from row 2 and row 2 from row 0.
        std::copy_n(&bottomUp[(height - 1 - y) * stride], stride, &image.rgba[y * stride]);
    }
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

void GlDevice::DrawTriangles(int firstVertex, int vertexCount, int instanceCount) {
    if (vertexCount <= 0 || instanceCount <= 0) return;
    // A single instance takes the plain call, where gl_InstanceID is 0 just as in an instanced
    // draw of one. Either way the count goes up by one, however many instances are drawn, and an
    // empty draw returns earlier uncounted.
    if (instanceCount == 1) {
        glDrawArrays(GL_TRIANGLES, firstVertex, vertexCount);
    } else {
        glDrawArraysInstanced(GL_TRIANGLES, firstVertex, vertexCount, instanceCount);
    }
    ++mDrawCalls;
}

void GlDevice::DrawIndexedTriangles(int indexCount, IndexType type, std::size_t byteOffset, int instanceCount) {
    if (indexCount <= 0 || instanceCount <= 0) return;
    const GLenum glType = type == IndexType::U16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // With an index buffer bound, GL reads this pointer argument as a byte offset into it.
    // Starting at index 6 therefore means 12 for U16 and 24 for U32.
    const void* offset = reinterpret_cast<const void*>(byteOffset);
    if (instanceCount == 1) {
        glDrawElements(GL_TRIANGLES, indexCount, glType, offset);
    } else {
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, glType, offset, instanceCount);
    }
    ++mDrawCalls;
}

}  // namespace engine::render
