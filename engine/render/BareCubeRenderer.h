#pragma once
// The least a frame of instanced meshes can cost: every instance of the look's first mesh (by any of its
// names) in one instanced draw, flat colours, depth tested, into the window's framebuffer; nothing else (no
// other mesh of the look, no light, labels, overlays, shadows, effects or passes). The frame benchmark measures the
// full renderer against it. Passes are kept and never drawn; ReadPixels and screenshots work as with GlRenderer.
#include <memory>
#include <string>

#include "engine/render/GlDevice.h"
#include "engine/render/MaterialTable.h"
#include "engine/render/Renderer.h"

namespace engine::render {

class BareCubeRenderer final : public Renderer {
public:
    // nullptr, logged, when its shader cannot be made on the current context or the look has no mesh.
    static std::unique_ptr<BareCubeRenderer> Create(GlProfile profile, const MaterialTable& look);
    ~BareCubeRenderer() override;

    void RenderFrame(World& world, Camera* camera) override;
    void AddPass(std::unique_ptr<RenderPass> pass) override;
    void CaptureNextFrame(std::string path) override;
    Image ReadPixels() const override;
    FrameStats LastFrameStats() const override;
    bool IsNull() const override { return false; }

    GlDevice& Device();

private:
    struct State;
    explicit BareCubeRenderer(std::unique_ptr<State> state);

    std::unique_ptr<State> mState;
};

}  // namespace engine::render
