#pragma once
// A stage of the frame drawn after the arena (the UI is one). A GL renderer calls Initialize once, with its
// context current, when the pass is added, then Draw every frame in the order passes were added. The null
// renderer keeps passes but never calls them.
namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::render {

class GlDevice;

struct FrameContext {
    World& world;
    Camera* camera;  // may be null: nothing of the arena was drawn
    // The drawable in pixels; the viewport covers all of it.
    int width;
    int height;
    GlDevice& device;
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    virtual void Initialize(GlDevice& /*device*/) {}
    // Called with depth testing off, alpha blending (premultiplied off: src alpha, one minus src alpha)
    // on, back faces not culled; a pass may change GL state but leaves these as it found them.
    virtual void Draw(const FrameContext& frame) = 0;
};

}  // namespace engine::render
