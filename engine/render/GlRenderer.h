#pragma once
// The OpenGL 3.3 core / GLES 3.0 renderer. Made on the context that is current (SdlPlatform makes one); it
// draws the arena into a multisampled target (on a GPU) and resolves it into the window's framebuffer, then
// runs the passes on the window's framebuffer.
//
// The arena in one frame, in draw order (each a single draw call): each solid mesh of the look (instanced:
// model matrix and colour per instance); boxes and planes ("Box", "Plane"); the sky gradient where nothing
// covers it; floor sprites, one call per texture; contact shadows (a soft decal under each instance of a mesh
// that casts one); overlay meshes, one call per mesh and texture; 3D labels (one batch through the glyph
// atlas); particles. The look (meshes, textures, shadow style) is the game's, given as a MaterialTable.
// Light: one directional light from above-left-behind the camera, plus ambient and a little rim light.
// Main thread only; the context must stay current while the renderer lives.
#include <memory>
#include <string>

#include "engine/render/GlDevice.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/Renderer.h"

namespace engine::render {

class StartupAssets;

class GlRenderer final : public Renderer {
public:
    struct Options {
        GlProfile profile = GlProfile::Gl33Core;
        // Samples per pixel of the arena's target; 0 or 1 draws straight into the window's framebuffer.
        int msaaSamples = 4;
        // A software rasteriser (Mesa's llvmpipe or softpipe, SwiftShader) pays for every sample on the CPU:
        // measured on llvmpipe, 4 samples make a frame of the full arena about 1.7 times as long. There the arena
        // is drawn without multisampling unless this is set.
        bool multisampleInSoftware = false;
        // The arena's two programs share one vertex stage where the context has separate shader objects
        // (see SharedVertexPrograms); false links each with its own copy, as on a context without them.
        bool separateStages = true;
        // Meshes and textures made while the window opened (see StartupAssets); made here when null.
        std::shared_ptr<StartupAssets> assets;
        // The game's look, made here when there are no `assets` (with them, theirs is used).
        LookMaker look;
    };

    // nullptr, with the reason logged, when shaders or targets cannot be made on this context.
    static std::unique_ptr<GlRenderer> Create(const Options& options);
    ~GlRenderer() override;

    void RenderFrame(World& world, Camera* camera) override;
    void AddPass(std::unique_ptr<RenderPass> pass) override;
    void CaptureNextFrame(std::string path) override;
    Image ReadPixels() const override;
    FrameStats LastFrameStats() const override;
    bool IsNull() const override { return false; }

    GlDevice& Device();

private:
    struct State;
    explicit GlRenderer(std::unique_ptr<State> state);

    std::unique_ptr<State> mState;
};

}  // namespace engine::render
