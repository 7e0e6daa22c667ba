#pragma once
// Programs that share one vertex shader and differ in the fragment shader. A software rasteriser compiles
// native code for a vertex shader once per program that holds it, at its first draw, and that holds up the
// first frame by tens of milliseconds: where the context has separate shader objects (GlDevice::
// SeparateStages) the vertex stage is one program object that a pipeline per fragment shader uses, compiled
// once; elsewhere each fragment shader is linked with its own copy of the vertex shader.
//
// Every fragment shader must declare all the vertex shader's outputs as inputs, used or not (GLES matches
// separate stages only when the two interfaces are the same).
//
// Uniforms are set through Uniform handles. A vertex-stage uniform is one value for all the programs where
// the stage is shared, and one per program where it is not: set it after Use of each program that needs it.
// Main thread only, with the context current.
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

class GlDevice;

class SharedVertexPrograms {
public:
    // Where one uniform name lives: in the vertex stage, in the fragment stage, or both (location -1 where not).
    struct Uniform {
        unsigned vertexProgram = 0;
        int vertexLocation = -1;
        unsigned fragmentProgram = 0;
        int fragmentLocation = -1;
    };

    SharedVertexPrograms() = default;
    SharedVertexPrograms(const SharedVertexPrograms&) = delete;
    SharedVertexPrograms& operator=(const SharedVertexPrograms&) = delete;
    ~SharedVertexPrograms();

    // One program per fragment body, in that order; false (with the reason logged) if any stage fails.
    bool Create(GlDevice& device, std::string_view label, std::string_view vertexBody,
                const std::vector<std::string_view>& fragmentBodies);
    void Release();

    // Makes program `index` the one that draws; Unbind leaves none bound (a plain glUseProgram then draws).
    void Use(int index) const;
    void Unbind() const;

    Uniform Find(int index, const char* name) const;
    // The program `index` must be the one in Use when the stages are not separate.
    void Set(const Uniform& u, int value) const;
    void Set(const Uniform& u, float value) const;
    void Set(const Uniform& u, float x, float y) const;
    void Set(const Uniform& u, float x, float y, float z) const;
    void SetVector3(const Uniform& u, const float* xyz) const;
    void SetVector4(const Uniform& u, const float* xyzw) const;
    void SetMatrix4(const Uniform& u, const float* columns) const;

    bool Separate() const { return mSeparate; }

private:
    template <typename ToProgram, typename ToCurrent>
    void Apply(const Uniform& u, ToProgram toProgram, ToCurrent toCurrent) const;

    bool mSeparate = false;
    unsigned mVertex = 0;                 // the shared stage (separate stages only)
    std::vector<unsigned> mFragments;     // the fragment stages (separate stages only)
    std::vector<unsigned> mPipelines;     // or the linked programs
};

}  // namespace engine::render
