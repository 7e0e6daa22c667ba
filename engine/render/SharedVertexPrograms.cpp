/*
 * Builds a set of GL programs with a common vertex shader and hides whether they are pipelines of
 * separate stages or ordinary linked programs. Create chooses the form from the device, and
 * mSeparate records it for every later call. After that, Use binds one program by index, Find
 * turns a uniform's name into a handle, and the Set functions all go through Apply, which writes
 * the value to each stage that has the uniform.
 */
#include "engine/render/SharedVertexPrograms.h"

// The browser's WebGL2 is GLES 3.0 as emscripten declares it; elsewhere libepoxy loads the entry points.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>
#include <utility>

#include "engine/render/GlDevice.h"

namespace engine::render {

SharedVertexPrograms::~SharedVertexPrograms() { Release(); }

// When a stage fails, whatever was already made stays in the members until the next Create or the
// destructor calls Release.
bool SharedVertexPrograms::Create(GlDevice& device, std::string_view label, std::string_view vertexBody,
                                  const std::vector<std::string_view>& fragmentBodies) {
    // Has to come before mSeparate is overwritten: Release picks its delete calls by the form the
    // old objects were made in.
    Release();
    mSeparate = device.SeparateStages();
    if (!mSeparate) {
        for (std::size_t i = 0; i < fragmentBodies.size(); ++i) {
            const std::string name = std::string(label) + " " + std::to_string(i);
            mPipelines.push_back(device.CreateProgram(name, vertexBody, fragmentBodies[i]));
            if (mPipelines.back() == 0) return false;
        }
        return true;
    }
    mVertex = device.CreateStageProgram(label, true, vertexBody);
    if (mVertex == 0) return false;
    for (std::size_t i = 0; i < fragmentBodies.size(); ++i) {
        const std::string name = std::string(label) + " " + std::to_string(i);
        mFragments.push_back(device.CreateStageProgram(name, false, fragmentBodies[i]));
        if (mFragments.back() == 0) return false;
        GLuint pipeline = 0;
        glGenProgramPipelines(1, &pipeline);
        // A pipeline refers to its programs and does not copy them. Uniform values belong to the
        // program object, so one write to mVertex is seen through every pipeline.
        glUseProgramStages(pipeline, GL_VERTEX_SHADER_BIT, mVertex);
        glUseProgramStages(pipeline, GL_FRAGMENT_SHADER_BIT, mFragments.back());
        mPipelines.push_back(pipeline);
    }
    return true;
}

void SharedVertexPrograms::Release() {
    // mPipelines holds pipeline names in one form and program names in the other. GL numbers the
    // two kinds separately, so each needs its own delete call.
    if (mSeparate) {
        if (!mPipelines.empty()) glDeleteProgramPipelines(static_cast<GLsizei>(mPipelines.size()), mPipelines.data());
        for (unsigned& fragment : mFragments) GlDevice::DeleteProgram(fragment);
        GlDevice::DeleteProgram(mVertex);
    } else {
        for (unsigned& program : mPipelines) GlDevice::DeleteProgram(program);
    }
    mPipelines.clear();
    mFragments.clear();
}

void SharedVertexPrograms::Use(int index) const {
    if (mSeparate) {
        // A program set by glUseProgram takes precedence over a bound pipeline, so it has to be
        // cleared or the pipeline would not draw.
        glUseProgram(0);
        // The index is not checked: it must be below the number of fragment bodies given to a
        // Create that succeeded.
        glBindProgramPipeline(mPipelines[static_cast<std::size_t>(index)]);
    } else {
        glUseProgram(mPipelines[static_cast<std::size_t>(index)]);
    }
}

void SharedVertexPrograms::Unbind() const {
    glUseProgram(0);
    if (mSeparate) glBindProgramPipeline(0);
}

// The handle stores program names and locations, so it is good until the next Create or Release;
// look it up again after either. A name that no stage uses, or that the GLSL compiler dropped,
// gets location -1, and setting it does nothing.
SharedVertexPrograms::Uniform SharedVertexPrograms::Find(int index, const char* name) const {
    Uniform u;
    if (mSeparate) {
        u.vertexProgram = mVertex;
        u.vertexLocation = glGetUniformLocation(mVertex, name);
        u.fragmentProgram = mFragments[static_cast<std::size_t>(index)];
    } else {
        // One linked program: the uniform has one location whichever stage reads it.
        u.fragmentProgram = mPipelines[static_cast<std::size_t>(index)];
    }
    u.fragmentLocation = glGetUniformLocation(u.fragmentProgram, name);
    return u;
}

// Separate stages set a program's uniform by name (glProgramUniform*); a linked program is the one in use.
template <typename ToProgram, typename ToCurrent>
void SharedVertexPrograms::Apply(const Uniform& u, ToProgram toProgram, ToCurrent toCurrent) const {
    // With separate stages, a uniform that both stages declare is written twice, once per program.
    // In a linked program the vertex location stays -1, so there is one write.
    const std::pair<unsigned, int> places[] = {{u.vertexProgram, u.vertexLocation},
                                               {u.fragmentProgram, u.fragmentLocation}};
    for (const auto& [program, at] : places) {
        if (at < 0) continue;
        if (mSeparate) {
            toProgram(program, at);
        } else {
            // glUniform* writes to the program in use, whichever that is; with another one bound,
            // the same location could belong to a different uniform.
            toCurrent(at);
        }
    }
}

// Samplers are set through this overload, as GL accepts only the integer calls for them. The
// argument's type picks the overload, so 1 and 1.0f lead to different GL calls, and one that does
// not match the uniform's type is a GL error.
void SharedVertexPrograms::Set(const Uniform& u, int value) const {
    Apply(
        u, [&](GLuint program, GLint at) { glProgramUniform1i(program, at, value); },
        [&](GLint at) { glUniform1i(at, value); });
}

void SharedVertexPrograms::Set(const Uniform& u, float value) const {
    Apply(
        u, [&](GLuint program, GLint at) { glProgramUniform1f(program, at, value); },
        [&](GLint at) { glUniform1f(at, value); });
}

void SharedVertexPrograms::Set(const Uniform& u, float x, float y) const {
    Apply(
        u, [&](GLuint program, GLint at) { glProgramUniform2f(program, at, x, y); },
        [&](GLint at) { glUniform2f(at, x, y); });
}

void SharedVertexPrograms::Set(const Uniform& u, float x, float y, float z) const {
    Apply(
        u, [&](GLuint program, GLint at) { glProgramUniform3f(program, at, x, y, z); },
        [&](GLint at) { glUniform3f(at, x, y, z); });
}

// Reads three floats during the call, so the array need not outlive it.
void SharedVertexPrograms::SetVector3(const Uniform& u, const float* xyz) const {
    Apply(
        u, [&](GLuint program, GLint at) { glProgramUniform3fv(program, at, 1, xyz); },
        [&](GLint at) { glUniform3fv(at, 1, xyz); });
}

void SharedVertexPrograms::SetVector4(const Uniform& u, const float* xyzw) const {
    Apply(
        u, [&](GLuint program, GLint at) { glProgramUniform4fv(program, at, 1, xyzw); },
        [&](GLint at) { glUniform4fv(at, 1, xyzw); });
}

// Sixteen floats, column after column; GL_FALSE means GL takes them in that order without
// transposing.
void SharedVertexPrograms::SetMatrix4(const Uniform& u, const float* columns) const {
    Apply(
        u, [&](GLuint program, GLint at) { glProgramUniformMatrix4fv(program, at, 1, GL_FALSE, columns); },
        [&](GLint at) { glUniformMatrix4fv(at, 1, GL_FALSE, columns); });
}

}  // namespace engine::render
