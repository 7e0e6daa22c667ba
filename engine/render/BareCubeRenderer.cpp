/*
 * Draws the instances of one mesh in flat colour, with no lighting or textures. Create builds the
 * program and the mesh; RenderFrame then clears the window, collects the world into a draw list,
 * copies the entries for that mesh into an instance list and draws them together. What a frame
 * leaves behind, its counts, time and size, stays in State for LastFrameStats and ReadPixels. The
 * GL context must be current from Create to the destructor.
 */
#include "engine/render/BareCubeRenderer.h"

// The browser's WebGL2 is GLES 3.0 as emscripten declares it; elsewhere libepoxy loads the entry points.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/ArenaShaders.h"
#include "engine/render/InstancedMesh.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderPass.h"
#include "engine/render/SceneDrawList.h"

namespace engine::render {

struct BareCubeRenderer::State {
    explicit State(GlProfile profile) : device(profile) {}

    // Declared first, so it is built before the members below and destroyed after them.
    GlDevice device;
    unsigned program = 0;
    int viewProjection = -1;
    InstancedMesh cube;
    SceneDrawList scene;
    // Kept between frames: clear() empties it but leaves its memory for the next frame.
    std::vector<MeshInstance> instances;
    std::vector<std::unique_ptr<RenderPass>> passes;
    FrameStats stats;
    std::string capturePath;
    // The size of the last frame drawn, which ReadPixels uses because Screen may have changed
    // since.
    int lastWidth = 0;
    int lastHeight = 0;
};

std::unique_ptr<BareCubeRenderer> BareCubeRenderer::Create(GlProfile profile, const MaterialTable& look) {
    // Checked first, because front() on an empty list is undefined.
    if (look.meshes.empty()) {
        Log::Error("[Renderer] the bare renderer has no mesh to draw: the look is empty");
        return nullptr;
    }
    auto state = std::make_unique<State>(profile);
    state->program = state->device.CreateProgram("bare", shaders::kBareVertex, shaders::kBareFragment);
    if (state->program == 0) {
        Log::Error("[Renderer] the bare cube renderer cannot start on this context");
        return nullptr;
    }
    state->viewProjection = GlDevice::UniformLocation(state->program, "uViewProjection");
    // The look's own mesh, so both renderers rasterise the same triangles; its other meshes are known, so
    // that they are left out rather than drawn as boxes.
    state->cube.Create(state->device, look.meshes.front().data);
    // Names go in the order of look.meshes, so index 0 stands for the front mesh, the one
    // RenderFrame keeps.
    std::vector<std::vector<std::string>> names;
    for (const MaterialMesh& mesh : look.meshes) names.push_back(mesh.names);
    state->scene.NameMeshes(names);
    return std::unique_ptr<BareCubeRenderer>(new BareCubeRenderer(std::move(state)));
}

BareCubeRenderer::BareCubeRenderer(std::unique_ptr<State> state) : mState(std::move(state)) {}

// State is destroyed only after this body, so the device still exists while the passes, the mesh
// and the program are released.
BareCubeRenderer::~BareCubeRenderer() {
    mState->passes.clear();
    mState->cube.Release();
    GlDevice::DeleteProgram(mState->program);
}

GlDevice& BareCubeRenderer::Device() { return mState->device; }

void BareCubeRenderer::AddPass(std::unique_ptr<RenderPass> pass) { mState->passes.push_back(std::move(pass)); }

// Holds one request: a second call before the next frame replaces the first, and an empty path
// cancels it.
void BareCubeRenderer::CaptureNextFrame(std::string path) { mState->capturePath = std::move(path); }

void BareCubeRenderer::RenderFrame(World& world, Camera* camera) {
    State& s = *mState;
    const auto start = std::chrono::steady_clock::now();
    const int width = Screen::Width();
    const int height = Screen::Height();
    // Without an area nothing is touched: the stats keep their old values and a pending capture
    // waits for the next frame that is drawn.
    if (width <= 0 || height <= 0) return;
    s.device.ResetDrawCalls();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so with depth writes left off by earlier drawing the old
    // depths would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Set here so that a frame without a camera reports 0 rather than the previous count.
    s.stats.cubes = 0;
    if (camera != nullptr) {
        const Transform& t = camera->GetTransform();
        // The cast keeps the aspect ratio a fraction: 720 / 1280 gives 0.5625, where whole numbers
        // would give 0.
        const Matrix4 vp = Matrix4::ViewProjection(t.Position(), t.Rotation(), camera->fieldOfView,
                                                   static_cast<float>(width) / height, camera->nearClip, camera->farClip);
        s.scene.Collect(world);
        s.instances.clear();
        for (const MeshDraw& c : s.scene.meshes) {
            if (c.mesh != 0) continue;
            MeshInstance i{};
            std::copy(c.model.m, c.model.m + 16, i.model);
            i.color[0] = c.color.r;
            i.color[1] = c.color.g;
            i.color[2] = c.color.b;
            // The colour's own alpha is not used: blending is off and kBareFragment writes 1.
            i.color[3] = 1.0f;
            s.instances.push_back(i);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(s.program);
        glUniformMatrix4fv(s.viewProjection, 1, GL_FALSE, vp.m);
        s.cube.Draw(s.device, s.instances);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        s.stats.cubes = static_cast<int>(s.instances.size());
    }
    s.lastWidth = width;
    s.lastHeight = height;
    ++s.stats.frame;
    s.stats.drawCalls = s.device.DrawCalls();
    // Measures CPU time only: the GPU may still be working on these commands, and the capture
    // below is not counted.
    s.stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!s.capturePath.empty()) {
        // The path is taken out before the write, so one request makes one attempt, even if it
        // fails. clear() is needed because a moved-from string may still hold text.
        const std::string path = std::move(s.capturePath);
        s.capturePath.clear();
        if (PngFile::Write(path, ReadPixels())) Log::Info("[Renderer] screenshot written to " + path);
    }
}

Image BareCubeRenderer::ReadPixels() const {
    return GlDevice::ReadWindowPixels(mState->lastWidth, mState->lastHeight);
}

FrameStats BareCubeRenderer::LastFrameStats() const { return mState->stats; }

}  // namespace engine::render
