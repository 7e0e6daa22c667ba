/*
 * Meets the Renderer interface without touching GL: world and camera are ignored, and of the stats
 * just the frame number moves.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace engine::render {

void NullRenderer::RenderFrame(World& /*world*/, Camera* /*camera*/) {
    ++mStats.frame;
}

void NullRenderer::AddPass(std::unique_ptr<RenderPass> pass) {
    // Takes ownership, so passes live as long as the renderer.
    mPasses.push_back(std::move(pass));
}

void NullRenderer::CaptureNextFrame(std::string path) {
    Log::Warning("[Renderer] no screenshot without a window: " + path + " not written");
}

}  // namespace engine::render
